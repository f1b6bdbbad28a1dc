// Downloads of the records the table holds now (search, kinds and the view
// switch applied), in file order, each as worldexport writes that format
// for the same records: its bytes made here from the data, handed over
// through a Blob URL, so nothing leaves the page and no policy changes.
// The file is named after the first world: WORLD3-selection.csv.

function selectedRecords() {
  return rowsShown.slice(0, rowsCount).sort();
}

// A value as the CSV writes it: numbers in the export's digits, texts
// plain unless they hold a comma, a quote, a CR or an LF, then quoted with
// their quotes doubled; an absent value empty.
function csvField(text) {
  return /[",\r\n]/.test(text) ? "\"" + text.replace(/"/g, "\"\"") + "\"" : text;
}
function csvText(records) {
  var lines = [COLUMNS.map(function (column) { return column.key; }).join(",")];
  for (var j = 0; j < records.length; j++) {
    var r = records[j], cells = new Array(COLUMNS.length);
    for (var c = 0; c < COLUMNS.length; c++) {
      var column = COLUMNS[c];
      cells[c] = column.number ? exportNumber(column.values[r]) : csvField(column.text(r));
    }
    lines.push(cells.join(","));
  }
  return lines.join("\r\n") + "\r\n";
}

// A value as the JSON formats write it: a number in the export's digits, a
// text as JSON.stringify writes it (quote, backslash and controls escaped,
// the short forms where JSON has them, \u00xx in lower case otherwise, as
// the exporter does), an absent value null.
function jsonValue(column, r) {
  if (column.type === "path") return JSON.stringify(data.files[fileOf[r]]);
  if (column.type === "kind") return "\"" + KINDS[kindCode[r]] + "\"";
  var v = column.values[r];
  if (v === null) return "null";
  return column.number ? exportNumber(v) : JSON.stringify(v);
}

// GeoJSON: the stations only, each a Feature; a Point where its position
// lies on the globe, its other fields but the text as properties; else a
// null geometry with its coordinates among the properties.
var LONGITUDE_COLUMN = COLUMNS.findIndex(function (column) { return column.geojson === "longitude"; });
var LATITUDE_COLUMN = COLUMNS.findIndex(function (column) { return column.geojson === "latitude"; });
function geojsonText(records) {
  var features = [];
  for (var j = 0; j < records.length; j++) {
    var r = records[j];
    if (!isStation(r)) continue;
    var lon = COLUMNS[LONGITUDE_COLUMN].values[r], lat = COLUMNS[LATITUDE_COLUMN].values[r];
    var point = lon !== null && lat !== null && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
    var properties = [];
    for (var c = 0; c < COLUMNS.length; c++) {
      var column = COLUMNS[c];
      if (column.geojson === "none" || (point && column.geojson !== "property")) continue;
      properties.push(JSON.stringify(column.key) + ":" + jsonValue(column, r));
    }
    features.push("{\"type\":\"Feature\",\"geometry\":" +
        (point ? "{\"type\":\"Point\",\"coordinates\":[" + exportNumber(lon) + "," + exportNumber(lat) + "]}" : "null") +
        ",\"properties\":{" + properties.join(",") + "}}");
  }
  return "{\"type\":\"FeatureCollection\",\"features\":[" + (features.length > 0 ? "\n" + features.join(",\n") : "") +
      "\n]}\n";
}

var DOWNLOADS = {
  csv: { text: csvText, type: "text/csv;charset=utf-8" },
  geojson: { text: geojsonText, type: "application/geo+json" }
};

// The first world's name without its folder or extension.
function downloadName(format) {
  var first = data.files.length > 0 ? data.files[0] : "records";
  var base = first.replace(/^.*[\\/]/, "").replace(/\.[^.]*$/, "") || "records";
  return base + "-selection." + format;
}

function downloadText(format) { return DOWNLOADS[format].text(selectedRecords()); }
window.pageDownloadText = downloadText;

document.querySelectorAll("button[data-download]").forEach(function (button) {
  var format = button.dataset.download;
  if (!DOWNLOADS[format]) { button.hidden = true; return; }
  button.addEventListener("click", function () {
    var url = URL.createObjectURL(new Blob([downloadText(format)], { type: DOWNLOADS[format].type }));
    var link = document.createElement("a");
    link.href = url;
    link.download = downloadName(format);
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 0);
  });
});
