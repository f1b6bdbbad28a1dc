// The search box, the kind boxes, the "in view only" switch, the fit
// button and the count, and the update they start.

var searchBox = document.getElementById("search");
var kindBoxes = Array.prototype.slice.call(document.querySelectorAll("input[name=kind]"));
var countOutput = document.getElementById("count");
var inViewSwitch = document.getElementById("in-view");
var fitButton = document.getElementById("fit");

// Only the kinds the records hold are offered.
kindBoxes.forEach(function (box) {
  if (!kindsPresent[KINDS.indexOf(box.value)]) box.closest("label").hidden = true;
});
document.querySelectorAll("#legend [data-kind]").forEach(function (mark) {
  if (!kindsPresent[KINDS.indexOf(mark.dataset.kind)]) mark.hidden = true;
});

// The stations the search and kinds show, as indexes into the station
// arrays.
function matchedStations() {
  var list = new Uint32Array(stationCount), n = 0;
  for (var k = 0; k < stationCount; k++) if (shownMask[stationRecord[k]] === SHOWN) list[n++] = k;
  return { list: list, count: n };
}

function anyStationMatches() {
  for (var k = 0; k < stationCount; k++) if (shownMask[stationRecord[k]] === SHOWN) return true;
  return false;
}

function update(filterChanged) {
  var started = performance.now();
  if (filterChanged) applyFilter();
  arrangeRows();
  rowsVersion++;
  countOutput.textContent = rowsCount + " of " + count + " records" + (state.inViewOnly ? " in view" : "");
  labelHeads();
  if (filterChanged && hovered !== null && shownMask[stationRecord[hovered]] !== SHOWN) hovered = null;
  fitButton.disabled = !anyStationMatches();
  renderRows(true);
  draw();
  window.pageTimings.lastUpdateMs = performance.now() - started;
}

var searchTimer = null;
searchBox.addEventListener("input", function () {
  clearTimeout(searchTimer);
  searchTimer = setTimeout(function () {
    state.query = searchBox.value;
    update(true);
  }, 40);
});
kindBoxes.forEach(function (box) {
  box.addEventListener("change", function () {
    state.kinds[box.value] = box.checked;
    update(true);
  });
});

// The table follows the view while the switch is on: once the map has
// stood still for a moment, not at every frame of a pan.
var viewTableTimer = null;
function viewTableSoon() {
  clearTimeout(viewTableTimer);
  viewTableTimer = setTimeout(function () {
    viewTableTimer = null;
    if (!state.inViewOnly) return;
    arrangeRows();
    rowsVersion++;
    countOutput.textContent = rowsCount + " of " + count + " records in view";
    renderRows(true);
  }, 120);
}
inViewSwitch.addEventListener("change", function () {
  var started = performance.now();
  state.inViewOnly = inViewSwitch.checked;
  update(false);
  window.pageTimings.lastViewSwitchMs = performance.now() - started;
});

// Fit: the map zoomed to the box of the matching stations.
fitButton.addEventListener("click", function () {
  var started = performance.now();
  var found = matchedStations();
  if (found.count === 0) return;
  Object.assign(view, viewOf(found.list, found.count));
  draw();
  window.pageTimings.lastFitMs = performance.now() - started;
});
