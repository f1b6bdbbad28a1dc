// The table's columns, one per field of the export's field table, in its
// order: a field the page has not heard of still gets its column, its
// details line and its sort. A column's width follows its type, and for
// texts the longest value the records hold; a field that no record holds
// is narrowed to EMPTY_WIDTH (its name in its title), giving its room to
// the others.
//
// A cell shows a value as a reader wants it (cell): a frequency, with the
// unit kHz, as the map's labels write it; degrees with six decimals. The
// details show every value exactly as the export writes it (text).
var TYPE_WIDTHS = { path: 110, kind: 100, integer: 80, number: 110 };
var EMPTY_WIDTH = 40, MIN_TEXT_WIDTH = 60, MAX_TEXT_WIDTH = 360, CELL_PADDING = 16;
var measureContext = document.createElement("canvas").getContext("2d");
measureContext.font = "bold " + getComputedStyle(document.body).font;

function textWidth(text) { return Math.ceil(measureContext.measureText(text).width) + CELL_PADDING; }

function fieldWidth(field, values) {
  // The header takes its name and the sort arrow.
  var header = textWidth(field.name + " \u25b2");
  var held = values === null || values.some(function (v) { return v !== null; });
  if (!held) return EMPTY_WIDTH;
  if (field.type !== "text" && field.type !== "digest") return Math.max(header, TYPE_WIDTHS[field.type] || TYPE_WIDTHS.number);
  var longest = null;
  for (var r = 0; values !== null && r < values.length; r++) {
    var v = values[r];
    if (v !== null && (longest === null || v.length > longest.length)) longest = v;
  }
  var width = longest === null ? 0 : Math.max(MIN_TEXT_WIDTH, textWidth(longest));
  return Math.max(header, Math.min(MAX_TEXT_WIDTH, width));
}

var COLUMNS = data.fields.map(function (field) {
  var column = { key: field.name, type: field.type, unit: field.unit, geojson: field.geojson,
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
  column.cell = column.text;
  if (field.unit === "kHz") {
    column.cell = function (r) { var f = frequencyLabel(r); return f === null ? "" : f; };
  } else if (field.unit === "deg") {
    var degrees = column.values;
    column.cell = function (r) { return degrees[r] === null ? "" : degrees[r].toFixed(6); };
  }
  column.width = fieldWidth(field, column.values);
  return column;
});
function cellText(record, column) { return COLUMNS[column].text(record); }
