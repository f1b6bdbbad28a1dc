// Start: the title, the view fitted to the stations, the state from the URL.

var title = document.getElementById("title");
title.textContent = data.files.length > 0 ? data.files.join(", ") : "No file";
document.getElementById("land-credit").textContent = data.land_credit;
// Records none of which has a position (placement and ATIS texts) have no
// map to show: the page says so and gives the table the room.
if (stationCount === 0) {
  document.body.classList.add("no-positions");
  document.getElementById("no-positions").textContent = count === 0
      ? "No records."
      : "These " + count + " records have no position: placement and ATIS texts are not on the map.";
}
resize();
fitView();
measureRowHeight();
readState();
window.addEventListener("resize", function () { resize(); renderRows(true); requestDraw(); });
// The map's box also changes when the bar above it wraps onto another line
// as the page fills in: the canvases follow it.
new ResizeObserver(function () { if (followMapBox()) requestDraw(); }).observe(mapElement);
update(true);
// The texts a search looks through and the ident order that ranks it,
// worked out while the user looks, in idle moments after the first frame.
makeSearchTextsWhenIdle(function () {
  if (IDENT_COLUMN >= 0) whenIdle(function () { sortedOrder(IDENT_COLUMN, false); });
});
