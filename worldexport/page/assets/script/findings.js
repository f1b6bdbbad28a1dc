// Findings on the page, when the data has them (worldcheck's page; the
// export's own has none, and this part then does nothing): each station
// with a finding ringed in the colour of its gravest, a box that shows
// only the records with findings, and the details panel listing a record's
// findings, the other station of a pair one click away.
//   data.findings = { checks: [{name, severity}], record: [...],
//                     check: [...], other: [... or -1], message: [...] }
// one entry per finding, records by their place in the run.

var SEVERITY_COLOUR = { error: "#d1202f", warning: "#e38b00", info: "#2b8c82" };
var SEVERITY_RANK = { error: 1, warning: 0, info: 2 };
var findings = data.findings || null;
var findingsOf = null;   // per record, the indexes of its findings, or undefined
var gravest = null;      // per record, the rank of its gravest finding, 3 for none
var findingsOnly = false;

if (findings !== null) {
  findingsOf = new Array(count);
  gravest = new Uint8Array(count).fill(3);
  for (var fi = 0; fi < findings.record.length; fi++) {
    var fr = findings.record[fi];
    if (findingsOf[fr] === undefined) findingsOf[fr] = [];
    findingsOf[fr].push(fi);
    gravest[fr] = Math.min(gravest[fr], SEVERITY_RANK[findings.checks[findings.check[fi]].severity]);
    // The other station of a pair is ringed too: the pair is its finding as well.
    var fo = findings.other[fi];
    if (fo >= 0) {
      if (findingsOf[fo] === undefined) findingsOf[fo] = [];
      findingsOf[fo].push(fi);
      gravest[fo] = Math.min(gravest[fo], SEVERITY_RANK[findings.checks[findings.check[fi]].severity]);
    }
  }
  var COLOUR_OF_RANK = ["error", "warning", "info"].map(function (s) { return SEVERITY_COLOUR[s]; });

  // The filter: a box among the controls.
  var findingsLabel = document.createElement("label");
  findingsLabel.id = "findings-filter";
  var findingsBox = document.createElement("input");
  findingsBox.type = "checkbox";
  findingsBox.name = "findings";
  findingsLabel.appendChild(findingsBox);
  findingsLabel.appendChild(document.createTextNode(" only with findings (" + findings.record.length + ")"));
  document.getElementById("controls").insertBefore(findingsLabel, document.getElementById("count"));
  findingsBox.addEventListener("change", function () {
    findingsOnly = findingsBox.checked;
    lastFilter = null;
    update(true);
  });
  pageHooks.filter.push(function (record) { return !findingsOnly || findingsOf[record] !== undefined; });

  // The rings, gravest last so that it is on top.
  pageHooks.draw.push(function (s, list, n) {
    var c = stationContext;
    c.lineWidth = 2;
    for (var rank = 2; rank >= 0; rank--) {
      c.beginPath();
      for (var j = 0; j < n; j++) {
        var st = list[j];
        if (gravest[stationRecord[st]] !== rank) continue;
        var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
        c.moveTo(x + 7, y);
        c.arc(x, y, 7, 0, 2 * Math.PI);
      }
      c.strokeStyle = COLOUR_OF_RANK[rank];
      c.stroke();
    }
  });

  // The panel: the record's findings under its fields.
  pageHooks.details.push(function (record, panel) {
    var own = findingsOf[record];
    if (own === undefined) return;
    var heading = document.createElement("h2");
    heading.textContent = own.length === 1 ? "1 finding" : own.length + " findings";
    panel.appendChild(heading);
    var list = document.createElement("ul");
    list.className = "findings";
    own.forEach(function (f) {
      var check = findings.checks[findings.check[f]];
      var item = document.createElement("li");
      item.className = "finding " + check.severity;
      var name = document.createElement("strong");
      name.textContent = check.severity + ": " + check.name;
      item.appendChild(name);
      item.appendChild(document.createTextNode(" " + findings.message[f]));
      var other = findings.record[f] === record ? findings.other[f] : findings.record[f];
      if (other >= 0) {
        var go = document.createElement("button");
        go.type = "button";
        go.className = "other";
        go.dataset.record = String(other);
        go.textContent = "Show " + (data.ident[other] || "the other station");
        go.addEventListener("click", function () { select(record, true); });
        item.appendChild(document.createElement("br"));
        item.appendChild(go);
      }
      list.appendChild(item);
    });
    panel.appendChild(list);
  });
}
