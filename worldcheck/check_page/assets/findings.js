// worldcheck's findings on the export's page: each station with a finding
// ringed in the colour of its gravest, its row marked in the table, a
// "findings only" box beside the other controls, the severities in the
// legend, and the details panel listing a record's findings with the other
// station of a pair one click away. The findings are a member of the data:
//
//   data.findings = { checks: [{name, severity}], record: [...], check: [...],
//                     other: [... or -1], message: [...], id: [...] }
//
// one entry a finding, in the order worldcheck tells them, each record by
// its place in the run and each check by its place in checks. A pair is a
// finding of both its stations.
//
// This part is not in the export's page. It comes after the export's parts
// and before start.js, and hooks in by wrapping functions they define
// (applyFilter, drawStations, renderRows, showDetails, stateHash,
// readState): every caller calls them by name, so the wrappers are what
// runs, and the export's parts need not know of the findings.

var findings = data.findings;
var findingCount = findings.record.length;
// A severity by its rank, gravest first.
var SEVERITIES = ["error", "warning", "info"];
var SEVERITY_COLOURS = ["#d1202f", "#f26b00", "#2b8c82"];
var NO_FINDING = 255;
var checkRank = findings.checks.map(function (check) { return SEVERITIES.indexOf(check.severity); });
var gravestRank = new Uint8Array(count).fill(NO_FINDING);
var findingsOf = new Array(count);  // per record, the indexes of its findings, or undefined
var severityCounts = [0, 0, 0];
function noteFinding(record, f, rank) {
  if (findingsOf[record] === undefined) findingsOf[record] = [];
  findingsOf[record].push(f);
  if (rank < gravestRank[record]) gravestRank[record] = rank;
}
for (var f = 0; f < findingCount; f++) {
  var findingRank = checkRank[findings.check[f]];
  severityCounts[findingRank]++;
  noteFinding(findings.record[f], f, findingRank);
  if (findings.other[f] >= 0 && findings.other[f] !== findings.record[f]) noteFinding(findings.other[f], f, findingRank);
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

// The rings, over the stations and under the highlight, the gravest
// drawn last so that it lies on top; smaller and thinner where the
// stations are dots, so that a cluster of findings stays a cluster.
var drawWithoutRings = drawStations;
drawStations = function (s) {
  var n = drawWithoutRings(s);
  var c = stationContext;  // in CSS pixels, as drawStations leaves it
  var symbols = n < SYMBOLS_BELOW;
  var radius = symbols ? 7 : 4;
  c.lineWidth = symbols ? 2 : 1.25;
  for (var rank = SEVERITIES.length - 1; rank >= 0; rank--) {
    var list = ringed[rank];
    c.beginPath();
    for (var j = 0; j < list.length; j++) {
      var st = list[j];
      if (shownMask[stationRecord[st]] !== SHOWN) continue;
      var x = toScreenX(stationLon[st], s), y = stationScreenY(st, s);
      if (x < -radius || x > width + radius || y < -radius || y > height + radius) continue;
      c.moveTo(x + radius, y);
      c.arc(x, y, radius, 0, 2 * Math.PI);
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
  // Each ring in sight set in the mask of MASK_CELL pixels, in inline sums:
  // the walk may pass hundreds of thousands of rings a frame.
  var s = scale(), reach = 5;  // a dot's ring, its line included
  var lon0 = view.longitude, y0 = viewCentreY() * s + height / 2, halfW = width / 2;
  var mask = obstacles.makeMask(), columns = obstacles.maskColumns, rows = mask.length / columns;
  for (var rank = 0; rank < ringed.length; rank++) {
    var list = ringed[rank];
    for (var j = 0; j < list.length; j++) {
      var st = list[j];
      var d = stationLon[st] - lon0;
      if (d < -180) d += 360; else if (d >= 180) d -= 360;
      var x = d * s + halfW, y = y0 - stationY[st] * s;
      if (x < -reach || x > width + reach || y < -reach || y > height + reach) continue;
      if (shownMask[stationRecord[st]] !== SHOWN) continue;
      var c0 = Math.max(0, ((x - reach) / MASK_CELL) | 0), c1 = Math.min(columns - 1, ((x + reach) / MASK_CELL) | 0);
      var r0 = Math.max(0, ((y - reach) / MASK_CELL) | 0), r1 = Math.min(rows - 1, ((y + reach) / MASK_CELL) | 0);
      for (var r = r0; r <= r1; r++) for (var c = c0; c <= c1; c++) mask[r * columns + c] = 1;
    }
  }
};
symbolReach = function (record, half) { return gravestRank[record] !== NO_FINDING ? Math.max(half, 8.5) : half; };
tooltipMore = function (record) {
  var own = findingsOf[record];
  if (own === undefined) return null;
  var gravest = own[0];
  own.forEach(function (f) { if (checkRank[findings.check[f]] < checkRank[findings.check[gravest]]) gravest = f; });
  var check = findings.checks[findings.check[gravest]];
  return check.severity + ": " + check.name + " " + findings.message[gravest] +
      (own.length > 1 ? " (and " + (own.length - 1) + " more)" : "");
};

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
  if (record === null || record === before || findingsOf[record] === undefined) return;
  var own = findingsOf[record];
  var heading = document.createElement("h2");
  heading.textContent = own.length === 1 ? "1 finding" : own.length + " findings";
  details.appendChild(heading);
  var list = document.createElement("ul");
  list.className = "findings";
  own.forEach(function (f) {
    var check = findings.checks[findings.check[f]];
    var item = document.createElement("li");
    item.className = "finding " + check.severity;
    item.dataset.id = findings.id[f];
    var name = document.createElement("strong");
    name.textContent = check.severity + ": " + check.name;
    item.appendChild(name);
    item.appendChild(document.createTextNode(" " + findings.message[f]));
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
    id.textContent = "id " + findings.id[f];
    item.appendChild(id);
    list.appendChild(item);
  });
  details.appendChild(list);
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
