// The table's columns, one per field of the export's field table, in its
// order: a field the page has not heard of still gets its column, its
// details line and its sort. A column's width follows its type, and for
// texts the longest value the records hold, so that a field that no record
// holds gives its room to the others.
var TYPE_WIDTHS = { path: 110, kind: 80, integer: 90, number: 150, digest: 170 };
var MIN_TEXT_WIDTH = 60, MAX_TEXT_WIDTH = 360, CELL_PADDING = 16;
var measureContext = document.createElement("canvas").getContext("2d");
measureContext.font = "bold " + getComputedStyle(document.body).font;

function textWidth(text) { return Math.ceil(measureContext.measureText(text).width) + CELL_PADDING; }

function fieldWidth(field, values) {
  // The header takes its name and the sort arrow.
  var header = textWidth(field.name + " \u25b2");
  if (field.type !== "text") return Math.max(header, TYPE_WIDTHS[field.type] || TYPE_WIDTHS.number);
  var longest = null;
  for (var r = 0; r < values.length; r++) {
    var v = values[r];
    if (v !== null && (longest === null || v.length > longest.length)) longest = v;
  }
  var width = longest === null ? 0 : Math.max(MIN_TEXT_WIDTH, textWidth(longest));
  return Math.max(header, Math.min(MAX_TEXT_WIDTH, width));
}

var COLUMNS = data.fields.map(function (field) {
  var column = { key: field.name, type: field.type, unit: field.unit,
                 number: field.type === "integer" || field.type === "number", values: null };
  if (field.type === "path") {
    column.text = function (r) { return data.files[fileOf[r]]; };
  } else if (field.type === "kind") {
    column.text = function (r) { return KINDS[kindCode[r]]; };
  } else {
    var values = data[field.name];
    column.values = values;
    column.text = column.number
        ? function (r) { return exportNumber(values[r]); }
        : function (r) { return values[r] === null ? "" : values[r]; };
  }
  column.width = fieldWidth(field, column.values || []);
  return column;
});
function cellText(record, column) { return COLUMNS[column].text(record); }
