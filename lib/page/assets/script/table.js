// The table: a row per record shown, only those in sight in the document.

var tablePane = document.getElementById("table-pane");
var table = document.getElementById("records");
var headRow = table.tHead.rows[0];
var body = table.tBodies[0];
var colgroup = table.querySelector("colgroup");
var MAX_ROWS = 120;  // rows in the document at most, well under 200
// The widest text column takes what room the table has beyond the others.
var STRETCH_COLUMN = -1;
COLUMNS.forEach(function (column, index) {
  if (column.width > 0 && (column.type === "text") &&
      (STRETCH_COLUMN < 0 || column.width > COLUMNS[STRETCH_COLUMN].width)) STRETCH_COLUMN = index;
});
table.style.minWidth = COLUMNS.reduce(function (sum, column) { return sum + column.width; }, 0) + "px";
COLUMNS.forEach(function (column, index) {
  var col = document.createElement("col");
  if (index !== STRETCH_COLUMN) col.style.width = column.width + "px";
  colgroup.appendChild(col);
  var th = document.createElement("th");
  th.dataset.column = column.key;
  th.title = "Sort by " + column.key + (column.unit !== null ? " (" + column.unit + ")" : "");
  th.addEventListener("click", function () {
    if (state.sort === index) state.descending = !state.descending;
    else { state.sort = index; state.descending = false; }
    update(false);
  });
  headRow.appendChild(th);
});
function labelHeads() {
  COLUMNS.forEach(function (column, index) {
    var th = headRow.cells[index];
    th.textContent = column.key + (state.sort === index ? (state.descending ? " \u25bc" : " \u25b2") : "");
    th.setAttribute("aria-sort", state.sort === index ? (state.descending ? "descending" : "ascending") : "none");
  });
}

var rowHeight = 23;
function measureRowHeight() {
  var probe = document.createElement("tr");
  var cell = document.createElement("td");
  cell.textContent = "0";
  probe.appendChild(cell);
  body.appendChild(probe);
  rowHeight = probe.getBoundingClientRect().height || rowHeight;
  body.removeChild(probe);
}

var topPad = document.createElement("tr");
topPad.className = "pad";
topPad.appendChild(document.createElement("td"));
topPad.firstChild.colSpan = COLUMNS.length;
var bottomPad = topPad.cloneNode(true);
var renderedFirst = -1, renderedLast = -1, renderedVersion = -1, rowsVersion = 0;

function renderRows(force) {
  var headHeight = table.tHead.getBoundingClientRect().height;
  var top = Math.max(0, tablePane.scrollTop - headHeight);
  var inSight = Math.ceil(tablePane.clientHeight / rowHeight) + 1;
  var first = Math.max(0, Math.floor(top / rowHeight) - 10);
  var last = Math.min(rowsCount, first + Math.min(MAX_ROWS, inSight + 20));
  if (!force && first === renderedFirst && last === renderedLast && renderedVersion === rowsVersion) return;
  renderedFirst = first;
  renderedLast = last;
  renderedVersion = rowsVersion;
  var fragment = document.createDocumentFragment();
  topPad.firstChild.style.height = first * rowHeight + "px";
  bottomPad.firstChild.style.height = (rowsCount - last) * rowHeight + "px";
  fragment.appendChild(topPad);
  for (var j = first; j < last; j++) {
    var record = rowsShown[j];
    var tr = document.createElement("tr");
    tr.className = record === selected ? "row selected" : "row";
    tr.dataset.record = String(record);
    tr.dataset.row = String(j);
    for (var c = 0; c < COLUMNS.length; c++) {
      var td = document.createElement("td");
      if (COLUMNS[c].number) td.className = "number";
      td.textContent = COLUMNS[c].cell(record);
      tr.appendChild(td);
    }
    fragment.appendChild(tr);
  }
  fragment.appendChild(bottomPad);
  body.replaceChildren(fragment);
}
tablePane.addEventListener("scroll", function () { renderRows(false); }, { passive: true });
body.addEventListener("click", function (event) {
  var tr = event.target.closest("tr.row");
  if (tr) select(Number(tr.dataset.record), true);
});
