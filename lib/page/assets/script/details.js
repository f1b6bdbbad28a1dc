// The details panel: every field of one record, as the export writes it.

var details = document.getElementById("details");
var detailsRecord = null;
function showDetails(record) {
  if (record === detailsRecord) return;
  detailsRecord = record;
  while (details.firstChild) details.removeChild(details.firstChild);
  if (record === null) {
    var hint = document.createElement("p");
    hint.className = "hint";
    hint.textContent = "Hover over or click a station, or click a row, to see its record.";
    details.appendChild(hint);
    return;
  }
  var list = document.createElement("dl");
  list.dataset.record = String(record);
  COLUMNS.forEach(function (column, index) {
    var term = document.createElement("dt");
    term.textContent = column.key;
    if (column.unit !== null) term.title = column.unit;
    var value = document.createElement("dd");
    value.dataset.field = column.key;
    value.textContent = cellText(record, index);
    list.appendChild(term);
    list.appendChild(value);
  });
  details.appendChild(list);
}
