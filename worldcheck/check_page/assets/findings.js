// worldcheck's findings on the export's page: each station with a finding
// ringed in the colour of its gravest, its row marked in the table, a
// "findings only" box beside the other controls, the severities in the
// legend, and the details panel listing a record's findings with the other
// station of a pair one click away. The findings are a member of the data:
//
//   data.findings = { checks: [{name, severity}], sea_range, record_step: [...],
//                     check: [...], other: [... or -1], distance: [...],
//                     ids: "16 hex digits a finding" }
//
// one entry a finding, in the order worldcheck tells them, each record by
// its place in the run (as the step from the finding before's) and each
// check by its place in checks; a pair's distance as its message rounds
// it (tenths of a NM, or below 1 NM thousandths as a number below 0). A
// pair is a finding of both its stations. The messages are built here from
// the records' fields, as worldcheck words them (checks/finding_text.hpp),
// rather than carried 700,000 times in the page.
//
// This part is not in the export's page. It comes after the export's parts
// and before start.js, and hooks in by wrapping functions they define
// (applyFilter, drawStations, renderRows, showDetails, stateHash,
// readState): every caller calls them by name, so the wrappers are what
// runs, and the export's parts need not know of the findings.

var findings = data.findings;
var findingCount = findings.check.length;
findings.record = new Uint32Array(findingCount);
for (var f0 = 0, at0 = 0; f0 < findingCount; f0++) findings.record[f0] = at0 += findings.record_step[f0];
function findingId(f) { return findings.ids.substr(16 * f, 16); }

// The message of a finding, word for word as worldcheck's other formats
// have it: a control byte of a text as \x01, a backslash and a quote
// after a backslash.
function displayText(text) {
  return text.replace(/[\x00-\x1f\x7f\\"]/g, function (c) {
    if (c === "\\") return "\\\\";
    if (c === "\"") return "\\\"";
    var hex = c.charCodeAt(0).toString(16);
    return "\\x" + (hex.length < 2 ? "0" + hex : hex);
  });
}
function blankText(text) { return /^ *$/.test(text || ""); }
function controlIn(text) { return /[\x00-\x1f\x7f]/.test(text || ""); }
var KIND_LABELS = ["VOR", "NDB", "placement text", "ATIS"];
function stationLabel(r) {
  var label = KIND_LABELS[kindCode[r]];
  [data.ident[r], data.name[r]].forEach(function (part) { if (!blankText(part)) label += " " + displayText(part); });
  var khz = data.frequency_khz[r];
  if (khz === null || khz === undefined) return label;
  var tenths = Math.round(khz * 10);
  if (kindCode[r] === KIND.VOR) {
    var hundredths = Math.floor(tenths / 100) % 100;
    return label + " " + Math.floor(tenths / 10000) + "." + (hundredths < 10 ? "0" : "") + hundredths + " MHz";
  }
  return label + " " + Math.floor(tenths / 10) + (tenths % 10 !== 0 ? "." + (tenths % 10) : "") + " kHz";
}
function whichTexts(ident, name) { return ident && name ? "ident and name" : ident ? "ident" : "name"; }
function distanceText(v) {
  if (v > 0) return Math.floor(v / 10) + "." + (v % 10);
  var thousandths = -v, rest = String(thousandths % 1000);
  return Math.floor(thousandths / 1000) + "." + "000".slice(rest.length) + rest;
}
function findingMessage(f) {
  var r = findings.record[f], name = findings.checks[findings.check[f]].name;
  if (!isStation(r)) {
    var text = KIND_LABELS[kindCode[r]], khz = data.frequency_khz[r];
    if (khz !== null && khz !== undefined && isFinite(khz)) text += " " + (khz / 1000).toFixed(2) + " MHz";
    text += " \"" + displayText(data.text[r] || "") + "\"";
    if (name === "bad-frequency") text += " has no frequency: a BCD digit of it is above 9";
    else if (name === "atis-band") text += " is outside 108.000 to 136.975 MHz";
    else if (name === "blank-text") text += " is empty";
    else if (name === "control-bytes") text += " has a control byte in its text";
    return text;
  }
  var m = stationLabel(r), vor = kindCode[r] === KIND.VOR;
  switch (name) {
    case "off-globe": return m + " lies off the globe at latitude " + data.latitude_deg[r] + ", longitude " + data.longitude_deg[r];
    case "bad-frequency":
      return m + (vor ? " has no frequency: its channel is beyond 199" : " has no frequency: a BCD digit of it is above 9");
    case "vor-ils-channel": return m + " is on a channel of ILS localisers (below 112.00 MHz with an odd tenth)";
    case "ndb-band": return m + " is outside the NDB band of 190 to 1750 kHz";
    case "unlisted-elevation": return m + " has an elevation of " + data.elevation_m[r] + " m, which the listing shows as 0";
    case "blank-text": return m + " has an empty " + whichTexts(blankText(data.ident[r]), blankText(data.name[r]));
    case "control-bytes": return m + " has a control byte in its " + whichTexts(controlIn(data.ident[r]), controlIn(data.name[r]));
    case "at-sea": return m + " is more than " + findings.sea_range + " NM from land";
  }
  var o = findings.other[f];
  if (o < 0) return m;
  return m + " and " + stationLabel(o) + " (" + displayText(data.files[fileOf[o]]) + " offset " + data.offset[o] +
      ") are " + distanceText(findings.distance[f]) + " NM apart";
}
window.pageFindingMessage = findingMessage;
// A severity by its rank, gravest first.
var SEVERITIES = ["error", "warning", "info"];
var SEVERITY_COLOURS = ["#d1202f", "#f26b00", "#2b8c82"];
var NO_FINDING = 255;
var checkRank = findings.checks.map(function (check) { return SEVERITIES.indexOf(check.severity); });
var gravestRank = new Uint8Array(count).fill(NO_FINDING);
// Per record, the indexes of its findings in the order worldcheck tells
// them, all in one array: record r's are findingList[findingStart[r]] up to
// findingList[findingStart[r + 1]]. One array, where one a record was
// hundreds of thousands of small arrays for the collector at the start.
var severityCounts = [0, 0, 0];
var findingStart = new Uint32Array(count + 1);
function otherOf(f) {
  var o = findings.other[f];
  return o >= 0 && o !== findings.record[f] ? o : -1;
}
for (var f = 0; f < findingCount; f++) {
  var findingRank = checkRank[findings.check[f]];
  severityCounts[findingRank]++;
  var own0 = findings.record[f], other0 = otherOf(f);
  findingStart[own0 + 1]++;
  if (findingRank < gravestRank[own0]) gravestRank[own0] = findingRank;
  if (other0 >= 0) {
    findingStart[other0 + 1]++;
    if (findingRank < gravestRank[other0]) gravestRank[other0] = findingRank;
  }
}
for (var r0 = 0; r0 < count; r0++) findingStart[r0 + 1] += findingStart[r0];
var findingList = new Uint32Array(findingStart[count]);
var findingFill = findingStart.slice(0, count);
for (var f1 = 0; f1 < findingCount; f1++) {
  findingList[findingFill[findings.record[f1]]++] = f1;
  var other1 = otherOf(f1);
  if (other1 >= 0) findingList[findingFill[other1]++] = f1;
}
findingFill = null;
// The findings of a record, or undefined where it has none.
function findingsOf(record) {
  var from = findingStart[record], to = findingStart[record + 1];
  return from === to ? undefined : findingList.subarray(from, to);
}
// The stations with a finding, as indexes into the station arrays, by the
// rank of their gravest.
var ringed = SEVERITIES.map(function (severity, rank) {
  var list = [];
  for (var k = 0; k < stationCount; k++) if (gravestRank[stationRecord[k]] === rank) list.push(k);
  return Uint32Array.from(list);
});

// The box, among the controls before the count.
var findingsOnly = false;
var findingsLabel = document.createElement("label");
findingsLabel.id = "findings-filter";
findingsLabel.title = "Keep to the records with a finding: " + severityCounts[0] + " errors, " + severityCounts[1] +
    " warnings, " + severityCounts[2] + " info";
var findingsBox = document.createElement("input");
findingsBox.type = "checkbox";
findingsBox.id = "findings-only";
findingsBox.disabled = findingCount === 0;
findingsLabel.appendChild(findingsBox);
findingsLabel.appendChild(document.createTextNode(" findings only (" + findingCount + ")"));
document.getElementById("controls").insertBefore(findingsLabel, countOutput);
findingsBox.addEventListener("change", function () {
  findingsOnly = findingsBox.checked;
  lastFilter = null;
  update(true);
});

// The severities in the legend, before the credit.
var legend = document.getElementById("legend");
SEVERITIES.forEach(function (severity, rank) {
  if (severityCounts[rank] === 0) return;
  var mark = document.createElement("span");
  mark.className = "severity " + severity;
  mark.dataset.severity = severity;
  var n = severityCounts[rank];
  mark.textContent = "\u25ef " + n + " " + (n === 1 || severity === "info" ? severity : severity + "s");
  legend.insertBefore(mark, document.getElementById("land-credit"));
  legend.insertBefore(document.createTextNode(" "), document.getElementById("land-credit"));
});

// The filter: with the box on, a record without a finding is hidden,
// whatever the search.
var filterWithoutFindings = applyFilter;
applyFilter = function () {
  filterWithoutFindings();
  if (!findingsOnly) return;
  var n = 0;
  for (var j = 0; j < matchedCount; j++) {
    var r = matched[j];
    if (gravestRank[r] !== NO_FINDING) matched[n++] = r;
  }
  matchedCount = n;
  for (var r2 = 0; r2 < count; r2++) {
    if (gravestRank[r2] === NO_FINDING) {
      shownMask[r2] = HIDDEN;
      rankOf[r2] = RANK.NONE;
    }
  }
};

// The rings, drawn as the stations are. Where they are dots, a ring is
// pixels of the dots' picture (paintOverDots), about every station with a
// finding: a pan copies them with the dots, and a cluster of findings stays
// a cluster. Where they are symbols, a ring is a shape about each of the
// few in sight, wider, clear of the symbol. The gravest is drawn last, so
// that it lies on top.
var DOT_RING_RADIUS = 4, DOT_RING_LINE = 1.25, SYMBOL_RING_RADIUS = 7, SYMBOL_RING_LINE = 2;
var SEVERITY_PIXELS = SEVERITY_COLOURS.map(function (hex) {
  return pixel(parseInt(hex.substr(1, 2), 16), parseInt(hex.substr(3, 2), 16), parseInt(hex.substr(5, 2), 16), 255);
});
// The stations with a finding by their places in the drawing order, by
// rank and all together.
var ringedPlaces = ringed.map(drawPlacesOf);
var everyRingedPlace = new Uint32Array(ringedPlaces.reduce(function (n, places) { return n + places.length; }, 0));
ringedPlaces.reduce(function (at, places) { everyRingedPlace.set(places, at); return at + places.length; }, 0);
everyRingedPlace.sort();
var dotRing = null, dotRingRatio = null;
marksOverDots = true;
paintOverDots = function (target) {
  if (dotRingRatio !== ratio) {
    dotRing = ringOffsets(DOT_RING_RADIUS, DOT_RING_LINE);
    dotRingRatio = ratio;
  }
  for (var rank = SEVERITIES.length - 1; rank >= 0; rank--) {
    stampStations(ringedPlaces[rank], ringedPlaces[rank].length, dotRing, SEVERITY_PIXELS[rank], target);
  }
};
var drawWithoutRings = drawStations;
drawStations = function (s) {
  var n = drawWithoutRings(s);
  if (stationsAsDots) return n;
  // The stations in sight, as drawStations gathered them (NDBs, VORs).
  var c = stationContext;  // in CSS pixels, as drawStations leaves it
  c.lineWidth = SYMBOL_RING_LINE;
  for (var rank = SEVERITIES.length - 1; rank >= 0; rank--) {
    c.beginPath();
    for (var layer = 1; layer <= 2; layer++) {
      var list = layerLists[layer];
      for (var j = 0; j < gathered[layer]; j++) {
        var st = list[j];
        if (gravestRank[stationRecord[st]] !== rank) continue;
        var x = toScreenX(stationLon[st], s), y = stationScreenY(st, s);
        c.moveTo(x + SYMBOL_RING_RADIUS, y);
        c.arc(x, y, SYMBOL_RING_RADIUS, 0, 2 * Math.PI);
      }
    }
    c.strokeStyle = SEVERITY_COLOURS[rank];
    c.stroke();
  }
  drawHighlight(s);
  return n;
};

// An error stands out at every zoom in the error's colour; a station
// with a finding is labelled before those without, its label clear of its
// ring; the tooltip tells its gravest finding.
standsOut = function (record) { return gravestRank[record] === 0; };
labelFirst = function (record) { return gravestRank[record] !== NO_FINDING; };
var standoutColourOfKind = standoutColour;
standoutColour = function (record) { return gravestRank[record] === 0 ? SEVERITY_COLOURS[0] : standoutColourOfKind(record); };
markLabelObstacles = function (obstacles) {
  // Where the stations are symbols, each ring is within its symbol's
  // reach (symbolReach); where they are dots, each ring in sight is set in
  // the mask, its line included.
  if (stationsAsDots) markStationsInMask(everyRingedPlace, everyRingedPlace.length, DOT_RING_RADIUS + 1, obstacles);
};
symbolReach = function (record, half) { return gravestRank[record] !== NO_FINDING ? Math.max(half, 8.5) : half; };
tooltipMore = function (record) {
  var own = findingsOf(record);
  if (own === undefined) return null;
  var gravest = own[0];
  own.forEach(function (f) { if (checkRank[findings.check[f]] < checkRank[findings.check[gravest]]) gravest = f; });
  var check = findings.checks[findings.check[gravest]];
  return check.severity + ": " + check.name + " " + findingMessage(gravest) +
      (own.length > 1 ? " (and " + (own.length - 1) + " more)" : "");
};

// The selected and the hovered station ringed in a colour apart from the
// severities' (the export's gold reads as a warning's orange over an
// error's red), and from the selected station a line to the other station
// of each of its pairs, in the pair's colour, so that the two are seen
// together.
var HIGHLIGHT_COLOUR = "#4b2bd1";
drawHighlight = function (s) {
  var c = stationContext;
  if (selected !== null && shownMask[selected] === SHOWN && stationIndexOf[selected] >= 0 &&
      findingsOf(selected) !== undefined) {
    var from = stationIndexOf[selected];
    var x0 = toScreenX(stationLon[from], s), y0 = stationScreenY(from, s);
    c.lineWidth = 2;
    c.setLineDash([6, 4]);
    findingsOf(selected).forEach(function (f) {
      var other = findings.record[f] === selected ? findings.other[f] : findings.record[f];
      if (other < 0 || other === selected || stationIndexOf[other] < 0) return;
      var to = stationIndexOf[other];
      // The shorter way round from the selected one, across 180 degrees
      // where that is nearer, wherever the view is centred.
      c.beginPath();
      c.moveTo(x0, y0);
      c.lineTo(x0 + wrapLongitude(stationLon[to] - stationLon[from]) * s, stationScreenY(to, s));
      c.strokeStyle = SEVERITY_COLOURS[checkRank[findings.check[f]]];
      c.stroke();
    });
    c.setLineDash([]);
  }
  var marks = [];
  if (selected !== null && shownMask[selected] === SHOWN && stationIndexOf[selected] >= 0) marks.push(stationIndexOf[selected]);
  if (hovered !== null) marks.push(hovered);
  marks.forEach(function (st) {
    c.beginPath();
    c.arc(toScreenX(stationLon[st], s), stationScreenY(st, s), 10, 0, 2 * Math.PI);
    c.strokeStyle = "#ffffff";
    c.lineWidth = 4.5;
    c.stroke();
    c.strokeStyle = HIGHLIGHT_COLOUR;
    c.lineWidth = 2.5;
    c.stroke();
  });
};
window.pageHighlightColour = HIGHLIGHT_COLOUR;

// A row with a finding is marked at its left edge in its gravest colour.
var renderRowsWithoutFindings = renderRows;
renderRows = function (force) {
  renderRowsWithoutFindings(force);
  body.querySelectorAll("tr.row").forEach(function (tr) {
    var rank = gravestRank[Number(tr.dataset.record)];
    if (rank !== NO_FINDING) tr.classList.add("finding-" + SEVERITIES[rank]);
  });
};

// The panel: the record's findings under its fields.
function recordLabel(record) {
  var label = KINDS[kindCode[record]].toUpperCase();
  if (data.ident[record]) label += " " + data.ident[record];
  if (data.name[record]) label += " " + data.name[record];
  return label;
}
var detailsWithoutFindings = showDetails;
showDetails = function (record) {
  var before = detailsRecord;
  detailsWithoutFindings(record);
  if (record === null || record === before || findingsOf(record) === undefined) return;
  var own = findingsOf(record);
  var heading = document.createElement("h2");
  heading.textContent = own.length === 1 ? "1 finding" : own.length + " findings";
  // The findings first, what the user came for; the record's fields after.
  var fields = details.firstChild;
  details.insertBefore(heading, fields);
  var list = document.createElement("ul");
  list.className = "findings";
  own.forEach(function (f) {
    var check = findings.checks[findings.check[f]];
    var item = document.createElement("li");
    item.className = "finding " + check.severity;
    item.dataset.id = findingId(f);
    var name = document.createElement("strong");
    name.textContent = check.severity + ": " + check.name;
    item.appendChild(name);
    item.appendChild(document.createTextNode(" " + findingMessage(f)));
    var other = findings.record[f] === record ? findings.other[f] : findings.record[f];
    if (other >= 0 && other !== record) {
      var go = document.createElement("button");
      go.type = "button";
      go.className = "other";
      go.dataset.record = String(other);
      go.textContent = "Show " + recordLabel(other);
      go.addEventListener("click", function () { select(other, true); });
      item.appendChild(go);
    }
    var id = document.createElement("span");
    id.className = "id";
    id.textContent = "id " + findingId(f);
    item.appendChild(id);
    list.appendChild(item);
  });
  details.insertBefore(list, fields);
};

// The box in the URL's fragment, with the rest of the state.
var hashWithoutFindings = stateHash;
stateHash = function () { return hashWithoutFindings() + (findingsOnly ? "&findings=1" : ""); };
var readStateWithoutFindings = readState;
readState = function () {
  readStateWithoutFindings();
  findingsOnly = findingCount > 0 && new URLSearchParams(location.hash.replace(/^#/, "")).get("findings") === "1";
  findingsBox.checked = findingsOnly;
};

// The ids of the findings of the records in the table, each once, in the
// order worldcheck tells them, as a file for worldcheck --known: what the
// user has looked through and judged stays quiet on the next run.
function knownIdsText() {
  var records = selectedRecords();
  var taken = new Uint8Array(findingCount);
  for (var j = 0; j < records.length; j++) {
    var own = findingsOf(records[j]);
    if (own !== undefined) for (var k = 0; k < own.length; k++) taken[own[k]] = 1;
  }
  var lines = ["# worldcheck --known: the findings of the table of " + data.files.join(", ")];
  for (var f2 = 0; f2 < findingCount; f2++) if (taken[f2]) lines.push(findingId(f2));
  return lines.join("\n") + "\n";
}
window.pageKnownIdsText = knownIdsText;
var knownButton = document.createElement("button");
knownButton.type = "button";
knownButton.id = "download-known";
knownButton.textContent = "Finding ids";
knownButton.title = "The ids of the findings of the records in the table, one a line, for worldcheck --known";
knownButton.disabled = findingCount === 0;
document.getElementById("downloads").appendChild(knownButton);
knownButton.addEventListener("click", function () {
  var url = URL.createObjectURL(new Blob([knownIdsText()], { type: "text/plain;charset=utf-8" }));
  var link = document.createElement("a");
  link.href = url;
  link.download = downloadName("csv").replace(/-selection\.csv$/, "-known.txt");
  document.body.appendChild(link);
  link.click();
  document.body.removeChild(link);
  setTimeout(function () { URL.revokeObjectURL(url); }, 0);
});
