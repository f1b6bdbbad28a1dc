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

// A text as XML character data, fit for content and attributes alike: the
// five markup characters as entities; tab, LF and CR as character
// references; the other controls and U+FFFE, U+FFFF, which XML cannot hold,
// as U+FFFD.
var XML_ESCAPES = { "<": "&lt;", ">": "&gt;", "&": "&amp;", "\"": "&quot;", "'": "&apos;",
                    "\t": "&#9;", "\n": "&#10;", "\r": "&#13;" };
function xmlText(text) {
  return text === null ? "" : text.replace(/[<>&"'\u0000-\u001f\ufffe\uffff]/g, function (c) {
    return XML_ESCAPES[c] || "\ufffd";
  });
}

// GPX and KML take the stations that have a position on the globe; texts
// have none, and no waypoint or placemark can hold a station off the globe.
function placedStations(records) {
  return records.filter(function (r) {
    var lat = data.latitude_deg[r], lon = data.longitude_deg[r];
    return isStation(r) && lat !== null && lon !== null && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
  });
}
// "112.30 MHz", "344 kHz"; empty for a station without a frequency.
function frequencyWithUnit(r) {
  var label = frequencyLabel(r);
  return label === null ? "" : label + (kindCode[r] === KIND.NDB ? " kHz" : " MHz");
}

// GPX 1.1: one waypoint a station, its children in the order the schema
// fixes (ele, name, desc, type, extensions); the file, the offset, the
// course and the elevation in feet in the export's own namespace.
function gpxText(records) {
  var out = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"worldexport\" " +
             "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:worldexport=\"urn:x-worldexport:station:1\">\n"];
  placedStations(records).forEach(function (r) {
    var elevation = data.elevation_m[r], feet = data.elevation_ft[r], course = data.course_deg[r];
    var name = data.name[r] || "", frequency = frequencyWithUnit(r);
    out.push("<wpt lat=\"" + plainDecimal(data.latitude_deg[r]) + "\" lon=\"" + plainDecimal(data.longitude_deg[r]) + "\">" +
        (elevation !== null ? "<ele>" + plainDecimal(elevation) + "</ele>" : "") +
        "<name>" + xmlText(data.ident[r]) + "</name><desc>" + xmlText(name) +
        (name !== "" && frequency !== "" ? ", " : "") + frequency + "</desc>" +
        "<type>" + (kindCode[r] === KIND.VOR ? "VOR" : "NDB") + "</type>" +
        "<extensions><worldexport:file>" + xmlText(data.files[fileOf[r]]) + "</worldexport:file>" +
        "<worldexport:offset>" + plainDecimal(data.offset[r]) + "</worldexport:offset>" +
        (course !== null ? "<worldexport:course_deg>" + plainDecimal(course) + "</worldexport:course_deg>" : "") +
        (feet !== null ? "<worldexport:elevation_ft>" + plainDecimal(feet) + "</worldexport:elevation_ft>" : "") +
        "</extensions></wpt>\n");
  });
  out.push("</gpx>\n");
  return out.join("");
}

// KML 2.2: a style per kind in the print map's colours (alpha, blue, green,
// red), a folder for each run of one kind from one file, one placemark a
// station with its description lines (name, frequency, elevation, as far as
// known) and its other fields as extended data.
function kmlText(records) {
  var out = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n" +
             "<name>Navaids</name>\n" +
             "<Style id=\"vor\"><IconStyle><color>ff9c4f1c</color><scale>0.8</scale></IconStyle>" +
             "<LabelStyle><color>ff9c4f1c</color><scale>0.8</scale></LabelStyle></Style>\n" +
             "<Style id=\"ndb\"><IconStyle><color>ff6f30a0</color><scale>0.7</scale></IconStyle>" +
             "<LabelStyle><color>ff6f30a0</color><scale>0.8</scale></LabelStyle></Style>\n"];
  var folderKind = null, folderFile = null;
  placedStations(records).forEach(function (r) {
    var vor = kindCode[r] === KIND.VOR, file = data.files[fileOf[r]];
    if (folderKind !== kindCode[r] || folderFile !== file) {
      if (folderKind !== null) out.push("</Folder>\n");
      folderKind = kindCode[r];
      folderFile = file;
      out.push("<Folder><name>" + (vor ? "VORs of " : "NDBs of ") + xmlText(file) + "</name>\n");
    }
    var elevation = data.elevation_m[r], feet = data.elevation_ft[r], course = data.course_deg[r];
    var lines = [];
    if (data.name[r]) lines.push(xmlText(data.name[r]));
    var frequency = frequencyWithUnit(r);
    if (frequency !== "") lines.push((vor ? "VOR " : "NDB ") + frequency);
    if (elevation !== null) {
      lines.push("elevation " + plainDecimal(elevation) + " m" + (feet !== null ? " (" + plainDecimal(feet) + " ft)" : ""));
    }
    out.push("<Placemark><name>" + xmlText(data.ident[r]) + "</name><description>" + lines.join("&#10;") +
        "</description><styleUrl>" + (vor ? "#vor" : "#ndb") + "</styleUrl>" +
        "<ExtendedData><Data name=\"file\"><value>" + xmlText(file) + "</value></Data>" +
        "<Data name=\"offset\"><value>" + plainDecimal(data.offset[r]) + "</value></Data>" +
        (course !== null ? "<Data name=\"course_deg\"><value>" + plainDecimal(course) + "</value></Data>" : "") +
        (feet !== null ? "<Data name=\"elevation_ft\"><value>" + plainDecimal(feet) + "</value></Data>" : "") +
        "</ExtendedData><Point><coordinates>" + plainDecimal(data.longitude_deg[r]) + "," +
        plainDecimal(data.latitude_deg[r]) + (elevation !== null ? "," + plainDecimal(elevation) : "") +
        "</coordinates></Point></Placemark>\n");
  });
  if (folderKind !== null) out.push("</Folder>\n");
  out.push("</Document>\n</kml>\n");
  return out.join("");
}

var DOWNLOADS = {
  csv: { text: csvText, type: "text/csv;charset=utf-8" },
  geojson: { text: geojsonText, type: "application/geo+json" },
  gpx: { text: gpxText, type: "application/gpx+xml" },
  kml: { text: kmlText, type: "application/xml" }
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
