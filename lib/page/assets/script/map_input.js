// The map's pointer, wheel, buttons and keys, and choosing a record. A
// drag pans; a drag with Shift held draws a box and zooms to it; a double
// click zooms in about the pointer.

var drag = null;
var zoomBox = document.getElementById("zoom-box");
mapElement.addEventListener("pointerdown", function (event) {
  if (event.button !== 0 || event.target.closest("#zoom")) return;
  drag = { x: event.clientX, y: event.clientY, longitude: view.longitude, latitude: view.latitude, moved: false,
           box: event.shiftKey };
  mapElement.setPointerCapture(event.pointerId);
  mapElement.classList.add("dragging");
  showTooltip(null);
});
function boxOfDrag(event) {
  var m = mapElement.getBoundingClientRect();
  var x0 = drag.x - m.left, y0 = drag.y - m.top, x1 = event.clientX - m.left, y1 = event.clientY - m.top;
  return [Math.min(x0, x1), Math.min(y0, y1), Math.max(x0, x1), Math.max(y0, y1)];
}
mapElement.addEventListener("pointermove", function (event) {
  var box = mapElement.getBoundingClientRect();
  if (drag !== null) {
    var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
    if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
    if (drag.box) {
      var b = boxOfDrag(event);
      zoomBox.style.left = b[0] + "px";
      zoomBox.style.top = b[1] + "px";
      zoomBox.style.width = (b[2] - b[0]) + "px";
      zoomBox.style.height = (b[3] - b[1]) + "px";
      zoomBox.hidden = !drag.moved;
      return;
    }
    centreMovedBy(drag.longitude, drag.latitude, -dx, -dy);
    requestDraw();
    return;
  }
  var found = pick(event.clientX - box.left, event.clientY - box.top);
  if (found !== hovered) {
    hovered = found;
    showDetails(found !== null ? stationRecord[found] : selected);
    requestDraw();
  }
  showTooltip(found, event.clientX - box.left, event.clientY - box.top);
});
// A box drawn with Shift: its middle the new centre, zoomed in until it
// fills the map one way; a box of a few pixels is taken for a click.
function zoomToBox(b) {
  if (b[2] - b[0] < 4 || b[3] - b[1] < 4) return;
  var lon = toLongitude((b[0] + b[2]) / 2), lat = toLatitude((b[1] + b[3]) / 2);
  var steps = Math.log2(Math.min(width / (b[2] - b[0]), height / (b[3] - b[1])));
  view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, view.zoom + steps));
  view.longitude = wrapLongitude(lon);
  view.latitude = clampLatitude(lat);
  requestDraw();
}
function endDrag(event) {
  if (drag === null) return;
  var wasClick = !drag.moved;
  if (drag.box) {
    zoomBox.hidden = true;
    if (!wasClick && event.type === "pointerup") zoomToBox(boxOfDrag(event));
  }
  drag = null;
  mapElement.classList.remove("dragging");
  if (wasClick && event.type === "pointerup") {
    var box = mapElement.getBoundingClientRect();
    var found = pick(event.clientX - box.left, event.clientY - box.top);
    select(found !== null ? stationRecord[found] : null, false);
  }
}
mapElement.addEventListener("pointerup", endDrag);
mapElement.addEventListener("pointercancel", endDrag);
mapElement.addEventListener("pointerleave", function () {
  showTooltip(null);
  if (hovered !== null) { hovered = null; showDetails(selected); requestDraw(); }
});
mapElement.addEventListener("dblclick", function (event) {
  if (event.target.closest("#zoom")) return;
  event.preventDefault();
  var box = mapElement.getBoundingClientRect();
  zoomAt(event.clientX - box.left, event.clientY - box.top, 1);
});

function zoomAt(x, y, steps) {
  var lon = toLongitude(x), lat = toLatitude(y);
  view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, view.zoom + steps));
  // Keep the point under the cursor where it is.
  centreMovedBy(lon, lat, -(x - width / 2), -(y - height / 2));
  requestDraw();
}
mapElement.addEventListener("wheel", function (event) {
  event.preventDefault();
  var box = mapElement.getBoundingClientRect();
  var notches = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
  zoomAt(event.clientX - box.left, event.clientY - box.top, -Math.max(-2, Math.min(2, notches)) * 0.5);
}, { passive: false });
document.getElementById("zoom-in").addEventListener("click", function () { zoomAt(width / 2, height / 2, 1); });
document.getElementById("zoom-out").addEventListener("click", function () { zoomAt(width / 2, height / 2, -1); });
// Keys anywhere but in a field or on a control: arrows pan, + and -
// zoom, / goes to the search. In the search, Escape clears it and Enter
// opens the first row's record.
function panBy(dx, dy) {
  centreMovedBy(view.longitude, view.latitude, dx, dy);
  requestDraw();
}
document.addEventListener("keydown", function (event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  var target = event.target;
  if (target === searchBox) {
    if (event.key === "Escape") {
      event.preventDefault();
      clearTimeout(searchTimer);
      searchBox.value = "";
      state.query = "";
      update(true);
    } else if (event.key === "Enter") {
      event.preventDefault();
      clearTimeout(searchTimer);
      if (state.query !== searchBox.value) { state.query = searchBox.value; update(true); }
      if (rowsCount > 0) select(rowsShown[0], true);
    }
    return;
  }
  if (target.closest && target.closest("input, select, textarea, button")) return;
  var step = 80;
  if (event.key === "+" || event.key === "=") zoomAt(width / 2, height / 2, 1);
  else if (event.key === "-") zoomAt(width / 2, height / 2, -1);
  else if (event.key === "ArrowLeft") panBy(-step, 0);
  else if (event.key === "ArrowRight") panBy(step, 0);
  else if (event.key === "ArrowUp") panBy(0, -step);
  else if (event.key === "ArrowDown") panBy(0, step);
  else if (event.key === "/") searchBox.focus();
  else return;
  event.preventDefault();
});

// A record chosen on the map or in the table; a row centres the map on
// its station, zoomed in far enough to tell it from its neighbours.
function select(record, centre) {
  selected = record;
  showDetails(record);
  if (centre && record !== null && stationIndexOf[record] >= 0) {
    var st = stationIndexOf[record];
    view.longitude = stationLon[st];
    view.latitude = clampLatitude(stationLat[st]);
    view.zoom = Math.max(view.zoom, 6);
  }
  renderRows(true);
  requestDraw();
}
