// The search box, the kind boxes and the count, and the update they start.

var searchBox = document.getElementById("search");
var kindBoxes = Array.prototype.slice.call(document.querySelectorAll("input[name=kind]"));
var countOutput = document.getElementById("count");

function update(filterChanged) {
  var started = performance.now();
  if (filterChanged) applyFilter();
  arrangeRows();
  rowsVersion++;
  countOutput.textContent = matchedCount + " of " + count + " records";
  labelHeads();
  if (filterChanged && hovered !== null && !shownMask[stationRecord[hovered]]) hovered = null;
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
