// The map's pointer, wheel, buttons and keys, and choosing a record.

var drag = null;
mapElement.addEventListener("pointerdown", function (event) {
  if (event.button !== 0 || event.target.closest("#zoom")) return;
  drag = { x: event.clientX, y: event.clientY, longitude: view.longitude, latitude: view.latitude, moved: false };
  mapElement.setPointerCapture(event.pointerId);
  mapElement.classList.add("dragging");
});
mapElement.addEventListener("pointermove", function (event) {
  var box = mapElement.getBoundingClientRect();
  if (drag !== null) {
    var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
    if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
    view.longitude = wrapLongitude(drag.longitude - dx / (scale() * xScale));
    view.latitude = Math.max(-90, Math.min(90, drag.latitude + dy / scale()));
    requestDraw();
    return;
  }
  var found = pick(event.clientX - box.left, event.clientY - box.top);
  if (found !== hovered) {
    hovered = found;
    showDetails(found !== null ? stationRecord[found] : selected);
    requestDraw();
  }
});
function endDrag(event) {
  if (drag === null) return;
  var wasClick = !drag.moved;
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
  if (hovered !== null) { hovered = null; showDetails(selected); requestDraw(); }
});

function zoomAt(x, y, steps) {
  var lon = toLongitude(x), lat = toLatitude(y);
  view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, view.zoom + steps));
  // Keep the point under the cursor where it is.
  view.longitude = wrapLongitude(lon - (x - width / 2) / (scale() * xScale));
  view.latitude = Math.max(-90, Math.min(90, lat + (y - height / 2) / scale()));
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
  view.longitude = wrapLongitude(view.longitude + dx / (scale() * xScale));
  view.latitude = Math.max(-90, Math.min(90, view.latitude - dy / scale()));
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
    view.latitude = stationLat[st];
    view.zoom = Math.max(view.zoom, 6);
  }
  renderRows(true);
  requestDraw();
}
