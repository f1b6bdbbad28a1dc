// The details panel: every field of one record as the table writes it (a
// frequency in its unit, degrees to six decimals), the fields a reader
// rarely wants (the record's offset in its file, its digest) and every
// value exactly as the export writes it folded below. A number is never
// broken across lines.

var details = document.getElementById("details");
var detailsRecord = null;
// Fields kept folded: where the record lies and its digest.
function isRawField(column) { return column.key === "offset" || column.type === "digest"; }
// A frequency's unit as the labels imply it: MHz for VOR and ATIS, kHz for NDB.
function frequencyUnit(record) { return kindCode[record] === KIND.NDB ? "kHz" : "MHz"; }
function detailsLine(list, name, title, text, number, fieldAttribute, field) {
  var term = document.createElement("dt");
  term.textContent = name;
  if (title !== null) term.title = title;
  var value = document.createElement("dd");
  value.dataset[fieldAttribute] = field;
  if (number) value.className = "number";
  value.textContent = text;
  list.appendChild(term);
  list.appendChild(value);
}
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
  COLUMNS.forEach(function (column) {
    if (isRawField(column)) return;
    var text = column.cell(record);
    if (column.unit === "kHz" && text !== "") text += " " + frequencyUnit(record);
    detailsLine(list, column.key, column.unit, text, column.number, "field", column.key);
  });
  details.appendChild(list);
  var folded = document.createElement("details");
  folded.className = "raw";
  var summary = document.createElement("summary");
  summary.textContent = "Fields as the export writes them";
  folded.appendChild(summary);
  var raw = document.createElement("dl");
  COLUMNS.forEach(function (column, index) {
    detailsLine(raw, column.key, column.unit, cellText(record, index), column.number, "rawField", column.key);
  });
  folded.appendChild(raw);
  details.appendChild(folded);
}
