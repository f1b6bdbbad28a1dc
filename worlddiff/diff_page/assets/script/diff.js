// worlddiff's page: the export's page over the records of both worlds, each
// with its state (the field "state": unchanged, changed, added or removed)
// and, when changed, what changed (the field "change"). This part takes the
// place of the export's station drawing, so that a station has its state's
// colour (its kind told by its shape) and a moved one an arrow from its old
// place to its new (data.diff.arrows: per arrow its record, then the old
// longitude and latitude and the new), and adds a filter by state to the
// search and the kinds, kept in the URL as the kinds are; the rows of the
// table carry their state as a class.
var DIFF = data.diff;
// The states in the order the map draws them, lowest first.
var STATES = ["unchanged", "removed", "added", "changed"];
var STATE_COLOURS = { unchanged: "#8c96a0", removed: "#c81e1e", added: "#15803d", changed: "#e07b00" };
var STATE_PIXELS = STATES.map(function (name) {
  var hex = STATE_COLOURS[name];
  return pixel(parseInt(hex.slice(1, 3), 16), parseInt(hex.slice(3, 5), 16), parseInt(hex.slice(5, 7), 16), 255);
});
var stateOf = new Uint8Array(count);
var stateCounts = STATES.map(function () { return 0; });
for (var i = 0; i < count; i++) {
  stateOf[i] = Math.max(0, STATES.indexOf(data.state[i]));
  stateCounts[stateOf[i]]++;
}
var stateShown = STATES.map(function () { return true; });

// The state boxes, after the kinds', each with its count; the legend tells
// the states by colour and the kinds by shape. As with the kinds, only the
// states the records hold are offered.
var stateBoxes = [];
(function () {
  var fieldset = document.createElement("fieldset");
  fieldset.id = "states";
  var legendTitle = document.createElement("legend");
  legendTitle.textContent = "States";
  fieldset.appendChild(legendTitle);
  var mapLegend = document.getElementById("legend");
  var credit = document.getElementById("land-credit");
  ["changed", "added", "removed", "unchanged"].forEach(function (name) {
    var index = STATES.indexOf(name);
    var label = document.createElement("label");
    label.className = "state-" + name;
    var box = document.createElement("input");
    box.type = "checkbox";
    box.name = "state";
    box.value = name;
    box.checked = true;
    label.appendChild(box);
    label.appendChild(document.createTextNode(" " + name + " (" + stateCounts[index] + ")"));
    label.hidden = stateCounts[index] === 0;
    fieldset.appendChild(label);
    stateBoxes.push(box);
    var swatch = document.createElement("span");
    swatch.className = "state-" + name;
    swatch.dataset.state = name;
    swatch.textContent = "\u25a0 " + name;
    swatch.hidden = stateCounts[index] === 0;
    mapLegend.insertBefore(swatch, credit);
    mapLegend.insertBefore(document.createTextNode(" "), credit);
  });
  var kinds = document.getElementById("kinds");
  kinds.parentNode.insertBefore(fieldset, kinds.nextSibling);
})();

// The filter: the export's search and kinds, then the states that are off
// hidden. A change of the states starts the search afresh.
var exportApplyFilter = applyFilter;
var lastStateKey = stateShown.join();
applyFilter = function () {
  var key = stateShown.join();
  if (key !== lastStateKey) lastFilter = null;
  lastStateKey = key;
  exportApplyFilter();
  if (stateShown.indexOf(false) < 0) return;
  var n = 0;
  for (var j = 0; j < matchedCount; j++) {
    if (stateShown[stateOf[matched[j]]]) matched[n++] = matched[j];
  }
  matchedCount = n;
  for (var r = 0; r < count; r++) {
    if (!stateShown[stateOf[r]]) {
      shownMask[r] = HIDDEN;
      rankOf[r] = RANK.NONE;
    }
  }
};
stateBoxes.forEach(function (box) {
  box.addEventListener("change", function () {
    stateShown[STATES.indexOf(box.value)] = box.checked;
    update(true);
  });
});

var exportStateHash = stateHash, exportReadState = readState;
stateHash = function () {
  var hash = exportStateHash();
  var off = STATES.filter(function (name, index) { return !stateShown[index]; });
  return off.length > 0 ? hash + (hash === "#" ? "" : "&") + "hidestate=" + off.join(",") : hash;
};
readState = function () {
  exportReadState();
  var hidden = (new URLSearchParams(location.hash.replace(/^#/, "")).get("hidestate") || "").split(",");
  STATES.forEach(function (name, index) { stateShown[index] = hidden.indexOf(name) < 0; });
  stateBoxes.forEach(function (box) { box.checked = stateShown[STATES.indexOf(box.value)]; });
};

var exportRenderRows = renderRows;
renderRows = function (force) {
  exportRenderRows(force);
  for (var row = body.firstChild; row !== null; row = row.nextSibling) {
    if (row.dataset.record !== undefined) row.classList.add("state-" + STATES[stateOf[Number(row.dataset.record)]]);
  }
};

// The stations: those that do not match the search first, faint; then by
// state, unchanged lowest and changed on top, a station's kind told by its
// symbol's shape and its state by its colour; what changed (changed,
// added, removed) stands out at every zoom, its labels placed first; then
// the arrows of the moved stations shown.
var UNCHANGED = STATES.indexOf("unchanged");
standsOut = function (record) { return stateOf[record] !== UNCHANGED; };
labelFirst = standsOut;
standoutColour = function (record) { return STATE_COLOURS[STATES[stateOf[record]]]; };
legendKindColour = function () { return "#6b7682"; };
legendShowsBlend = false;
tooltipMore = function (record) {
  if (stateOf[record] === UNCHANGED) return null;
  return STATES[stateOf[record]] + (data.change[record] ? ": " + data.change[record] : "");
};
// A changed station's label says what changed: its ident and frequency as
// old -> new where they changed, as the map writes them, then what else
// changed, a move by its distance and any other field by its name (its
// unit left out, so that elevation_m and elevation_ft are one
// "elevation"). The change is read from the review's text: each field
// "name OLD -> NEW", JSON values, "; " between fields, a move's distance
// "(moved 2.0 NM)" after the position.
var CHANGE_FIELD = /([a-z_]+) ("(?:[^"\\]|\\.)*"|[^ ;"]+) -> ("(?:[^"\\]|\\.)*"|[^ ;"]+)( \(moved ([0-9.]+) NM\))?(?:; ?|$)/y;
function changedFields(text) {
  var fields = {}, moved = null;
  CHANGE_FIELD.lastIndex = 0;
  for (var m = CHANGE_FIELD.exec(text); m !== null && m[0] !== ""; m = CHANGE_FIELD.exec(text)) {
    try {
      fields[m[1]] = [JSON.parse(m[2]), JSON.parse(m[3])];
    } catch (e) {
      fields[m[1]] = [null, null];
    }
    if (m[5] !== undefined) moved = m[5];
    if (CHANGE_FIELD.lastIndex >= text.length) break;
  }
  return { fields: fields, moved: moved };
}
var ARROW = "\u2192";
var exportMapLabelText = mapLabelText;
var QUIET_FIELDS = { offset: 1, ident: 1, frequency_khz: 1, latitude_deg: 1, longitude_deg: 1 };
mapLabelText = function (record) {
  if (stateOf[record] !== STATES.indexOf("changed") || typeof data.change[record] !== "string") return exportMapLabelText(record);
  var change = changedFields(data.change[record]), fields = change.fields, kind = kindCode[record];
  var ident = data.ident[record] || "", frequency = frequencyLabel(record);
  if (fields.ident !== undefined) ident = (fields.ident[0] || "") + ARROW + (fields.ident[1] || "");
  if (fields.frequency_khz !== undefined) {
    frequency = (frequencyOfKind(kind, fields.frequency_khz[0]) || "none") + ARROW +
                (frequencyOfKind(kind, fields.frequency_khz[1]) || "none");
  }
  var also = [];
  if (change.moved !== null) also.push("moved " + change.moved + " NM");
  Object.keys(fields).forEach(function (name) {
    if (QUIET_FIELDS[name] === 1) return;
    var plain = name.replace(/_(m|ft|deg|khz)$/, "");
    if (also.indexOf(plain) < 0) also.push(plain);
  });
  return ident + (frequency !== null ? " " + frequency : "") + (also.length > 0 ? ", " + also.join(", ") : "");
};
// A review of few changes opens on them: the first view is fitted to the
// changed, added and removed stations where there are at most
// FIT_CHANGES_MOST of them (a link's own view still wins).
var FIT_CHANGES_MOST = 200;
var fitViewToAll = fitView;
fitView = function () {
  var changes = [];
  for (var k = 0; k < stationCount && changes.length <= FIT_CHANGES_MOST; k++) {
    if (stateOf[stationRecord[k]] !== UNCHANGED) changes.push(k);
  }
  if (changes.length === 0 || changes.length > FIT_CHANGES_MOST) { fitViewToAll(); return; }
  Object.assign(view, viewOf(Uint32Array.from(changes), changes.length));
};

var stateLists = [new Uint32Array(stationCount)].concat(STATES.map(function () { return new Uint32Array(stationCount); }));
drawStations = function (s) {
  var counts = [0, 0, 0, 0, 0];
  var halfW = width / 2, halfH = height / 2, y0 = mercatorY(view.latitude);
  var lon0 = view.longitude;
  for (var k = 0; k < stationCount; k++) {
    var record = stationRecord[k];
    var shown = shownMask[record];
    if (shown === HIDDEN) continue;
    var d = stationLon[k] - lon0;
    if (d < -180) d += 360; else if (d >= 180) d -= 360;
    var x = d * s + halfW;
    var y = (y0 - stationY[k]) * s + halfH;
    if (x >= -8 && x < width + 8 && y >= -8 && y < height + 8) {
      var layer = shown === OTHER ? 0 : 1 + stateOf[record];
      stateLists[layer][counts[layer]++] = k;
    }
  }
  var n = counts[1] + counts[2] + counts[3] + counts[4];
  stationContext.setTransform(1, 0, 0, 1, 0, 0);
  if (n + counts[0] >= SYMBOLS_BELOW) {
    pixels.fill(0);
    var dot = Math.max(3, Math.round(3 * ratio)), from = -(dot >> 1), to = from + dot - 1;
    var ds = s * ratio, dhalfW = deviceWidth / 2, dhalfH = deviceHeight / 2;
    for (var layer2 = 0; layer2 < stateLists.length; layer2++) {
      var list = stateLists[layer2], colour = layer2 === 0 ? FAINT_PIXEL : STATE_PIXELS[layer2 - 1];
      for (var j = 0; j < counts[layer2]; j++) {
        var st = list[j];
        var dd = stationLon[st] - lon0;
        if (dd < -180) dd += 360; else if (dd >= 180) dd -= 360;
        var px = Math.round(dd * ds + dhalfW);
        var py = Math.round((y0 - stationY[st]) * ds + dhalfH);
        for (var dy = from; dy <= to; dy++) {
          var yy = py + dy;
          if (yy < 0 || yy >= deviceHeight) continue;
          var row = yy * deviceWidth;
          for (var dx = from; dx <= to; dx++) {
            var xx = px + dx;
            if (xx >= 0 && xx < deviceWidth) pixels[row + xx] = colour;
          }
        }
      }
    }
    stationContext.putImageData(image, 0, 0);
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawArrows(s);
    drawStandouts(s);
  } else {
    stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawFaintSymbols(stateLists[0], counts[0], s);
    var later = [];
    for (var layer3 = 1; layer3 < stateLists.length; layer3++) {
      var stateColour = STATE_COLOURS[STATES[layer3 - 1]];
      drawSymbolGroup(stateLists[layer3], counts[layer3], s, stateColour, stateColour, later);
    }
    drawArrows(s);
    drawLaterSymbols(later, s);
    setLegend(true);
    placeLabels();
  }
  drawHighlight(s);
  return n;
};

// Each moved station shown: a line from its old place to its new, the
// head at the new, in a dark shade of a change's colour; the old place a
// small ring.
var ARROW_COLOUR = "#8a4b00";
function drawArrows(s) {
  var arrows = DIFF.arrows, c = stationContext;
  c.strokeStyle = ARROW_COLOUR;
  c.fillStyle = ARROW_COLOUR;
  c.lineWidth = 1.5;
  c.globalAlpha = 1;
  for (var a = 0; a + 4 < arrows.length; a += 5) {
    if (shownMask[arrows[a]] !== SHOWN) continue;
    var x0 = toScreenX(arrows[a + 1], s), y0 = toScreenY(arrows[a + 2], s);
    var x1 = toScreenX(arrows[a + 3], s), y1 = toScreenY(arrows[a + 4], s);
    if (Math.max(x0, x1) < 0 || Math.min(x0, x1) > width || Math.max(y0, y1) < 0 || Math.min(y0, y1) > height) continue;
    drawArrow(c, x0, y0, x1, y1);
  }
}
// The head stops at the edge of the station's symbol, where it is drawn
// as one, so that the symbol keeps its colour.
var SYMBOL_EDGE = 6;
function drawArrow(c, x0, y0, x1, y1) {
  var dx = x1 - x0, dy = y1 - y0, length = Math.sqrt(dx * dx + dy * dy);
  if (length < 2) return;
  var ux = dx / length, uy = dy / length;
  if (length > 4 * SYMBOL_EDGE) {
    x1 -= SYMBOL_EDGE * ux;
    y1 -= SYMBOL_EDGE * uy;
    length -= SYMBOL_EDGE;
  }
  var head = Math.min(9, length / 2);
  c.beginPath();
  c.arc(x0, y0, 2.5, 0, 2 * Math.PI);
  c.stroke();
  c.beginPath();
  c.moveTo(x0 + 2.5 * ux, y0 + 2.5 * uy);
  c.lineTo(x1 - head * ux, y1 - head * uy);
  c.stroke();
  c.beginPath();
  c.moveTo(x1, y1);
  c.lineTo(x1 - head * ux - head * 0.5 * uy, y1 - head * uy + head * 0.5 * ux);
  c.lineTo(x1 - head * ux + head * 0.5 * uy, y1 - head * uy - head * 0.5 * ux);
  c.closePath();
  c.fill();
}
window.pageArrows = function () { return DIFF.arrows.length / 5; };
