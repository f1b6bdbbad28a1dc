// Drawing the stations over the map's base: as pixels when there are many
// in sight, as symbols with labels when there are few. Those that do not
// match the search go first, faint; then NDBs, translucent as pixels; then
// VORs, so that both kinds stay visible where they overlap and the
// matches lie above the rest.
var littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
function pixel(r, g, b, a) {
  return littleEndian ? ((a << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
}
var VOR_COLOUR = "#1c4f9c", NDB_COLOUR = "#a0306f", FAINT_COLOUR = "#8d99a6";
var VOR_PIXEL = pixel(0x1c, 0x4f, 0x9c, 255), NDB_PIXEL = pixel(0xa0, 0x30, 0x6f, 170);
var FAINT_PIXEL = pixel(0x8d, 0x99, 0xa6, 110);
// Below this many stations in sight, they are drawn as symbols with labels.
var SYMBOLS_BELOW = 3000, LABELS_BELOW = 400;

// The stations in sight, by layer: faint, NDB, VOR.
var layerLists = [new Uint32Array(stationCount), new Uint32Array(stationCount), new Uint32Array(stationCount)];
var layerColours = [FAINT_PIXEL, NDB_PIXEL, VOR_PIXEL];

function drawStations(s) {
  // The stations in sight, gathered in one pass; a longitude is taken on
  // the side of 180 nearest the centre.
  var counts = [0, 0, 0];
  var halfW = width / 2, halfH = height / 2, sx = s * xScale;
  var lon0 = view.longitude, lat0 = view.latitude;
  for (var k = 0; k < stationCount; k++) {
    var record = stationRecord[k];
    var shown = shownMask[record];
    if (shown === HIDDEN) continue;
    var d = stationLon[k] - lon0;
    if (d < -180) d += 360; else if (d >= 180) d -= 360;
    var x = d * sx + halfW;
    var y = (lat0 - stationLat[k]) * s + halfH;
    if (x >= -8 && x < width + 8 && y >= -8 && y < height + 8) {
      var layer = shown === OTHER ? 0 : kindCode[record] === KIND.VOR ? 2 : 1;
      layerLists[layer][counts[layer]++] = k;
    }
  }
  var n = counts[1] + counts[2];
  stationContext.setTransform(1, 0, 0, 1, 0, 0);
  if (n + counts[0] >= SYMBOLS_BELOW) {
    // Device pixels: a square dot of about 3 CSS pixels.
    pixels.fill(0);
    var dot = Math.max(3, Math.round(3 * ratio)), from = -(dot >> 1), to = from + dot - 1;
    var dsx = sx * ratio, ds = s * ratio, dhalfW = deviceWidth / 2, dhalfH = deviceHeight / 2;
    for (var layer2 = 0; layer2 < 3; layer2++) {
      var list = layerLists[layer2], colour = layerColours[layer2];
      for (var j = 0; j < counts[layer2]; j++) {
        var st = list[j];
        var dd = stationLon[st] - lon0;
        if (dd < -180) dd += 360; else if (dd >= 180) dd -= 360;
        var px = Math.round(dd * dsx + dhalfW);
        var py = Math.round((lat0 - stationLat[st]) * ds + dhalfH);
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
  } else {
    stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawSymbols(layerLists[0], counts[0], s, true);
    drawSymbols(layerLists[1], counts[1], s, false);
    drawSymbols(layerLists[2], counts[2], s, false);
    if (n < LABELS_BELOW) drawLabels(s, counts);
  }
  stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawHighlight(s);
  return n;
}

// The labels of the matches in sight, VORs first, each where it has room.
function drawLabels(s, counts) {
  var c = stationContext;
  c.font = "10px 'DejaVu Sans', Verdana, Arial, sans-serif";
  c.textBaseline = "middle";
  var placed = [];
  [2, 1].forEach(function (layer) {
    for (var j = 0; j < counts[layer]; j++) {
      var st = layerLists[layer][j];
      var record = stationRecord[st];
      var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
      var label = (data.ident[record] || "") + (frequencyText[record] !== null ? " " + frequencyText[record] : "");
      var spot = placeLabel(placed, x, y, c.measureText(label).width);
      if (spot !== null) {
        c.fillStyle = layer === 2 ? VOR_COLOUR : NDB_COLOUR;
        c.fillText(label, spot[0], spot[1]);
      }
    }
  });
}

function drawSymbols(list, n, s, faint) {
  var c = stationContext;
  c.globalAlpha = faint ? 0.35 : 1;
  c.lineWidth = 1.5;
  for (var j = 0; j < n; j++) {
    var st = list[j];
    var record = stationRecord[st];
    var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
    var vor = kindCode[record] === KIND.VOR;
    c.beginPath();
    if (faint) {
      c.arc(x, y, 3, 0, 2 * Math.PI);
      c.fillStyle = FAINT_COLOUR;
      c.fill();
      continue;
    }
    if (vor) {
      for (var corner = 0; corner < 6; corner++) {
        var angle = corner * Math.PI / 3;
        var cx = x + 5.5 * Math.cos(angle), cy = y + 5.5 * Math.sin(angle);
        if (corner === 0) c.moveTo(cx, cy); else c.lineTo(cx, cy);
      }
      c.closePath();
      c.fillStyle = "#ffffff";
      c.fill();
      c.strokeStyle = VOR_COLOUR;
      c.stroke();
      var course = data.course_deg[record];
      if (course !== null) {
        c.beginPath();
        c.moveTo(x, y);
        c.lineTo(x + 14 * Math.sin(course * Math.PI / 180), y - 14 * Math.cos(course * Math.PI / 180));
        c.stroke();
      }
      c.fillStyle = VOR_COLOUR;
      c.fillRect(x - 1.5, y - 1.5, 3, 3);
    } else {
      c.arc(x, y, 4.5, 0, 2 * Math.PI);
      c.fillStyle = NDB_COLOUR;
      c.fill();
      c.strokeStyle = "#ffffff";
      c.lineWidth = 1;
      c.stroke();
      c.lineWidth = 1.5;
    }
  }
  c.globalAlpha = 1;
}

// A label tries the places about its symbol in order of preference, upper
// right first; one that would overlap a label already placed tries the
// next, and one with no room is left out rather than drawn over another.
var LABEL_HEIGHT = 12;
function placeLabel(placed, x, y, labelWidth) {
  var spots = [[x + 8, y - LABEL_HEIGHT - 1], [x + 8, y + 1], [x - 8 - labelWidth, y - LABEL_HEIGHT - 1],
               [x - 8 - labelWidth, y + 1]];
  for (var k = 0; k < spots.length; k++) {
    var left = spots[k][0], top = spots[k][1], free = true;
    for (var j = 0; j < placed.length && free; j++) {
      var box = placed[j];
      free = left >= box[2] || left + labelWidth <= box[0] || top >= box[3] || top + LABEL_HEIGHT <= box[1];
    }
    if (free) {
      placed.push([left, top, left + labelWidth, top + LABEL_HEIGHT]);
      return [left, top + LABEL_HEIGHT / 2];
    }
  }
  return null;
}

var selected = null;  // a record
var hovered = null;   // a station index
window.pageHovered = function () { return hovered; };
function drawHighlight(s) {
  var marks = [];
  if (selected !== null && shownMask[selected] === SHOWN && stationIndexOf[selected] >= 0) marks.push(stationIndexOf[selected]);
  if (hovered !== null) marks.push(hovered);
  marks.forEach(function (st) {
    var c = stationContext;
    c.beginPath();
    c.arc(toScreenX(stationLon[st], s), toScreenY(stationLat[st], s), 9, 0, 2 * Math.PI);
    c.strokeStyle = "#e0a000";
    c.lineWidth = 2.5;
    c.stroke();
  });
}
var stationIndexOf = new Int32Array(count).fill(-1);
for (var i = 0; i < stationCount; i++) stationIndexOf[stationRecord[i]] = i;

var drawPending = false;
function draw() {
  var started = performance.now();
  var s = scale();
  drawBase(s);
  drawStations(s);
  if (state.inViewOnly) viewTableSoon();
  var took = performance.now() - started;
  window.pageTimings.lastDrawMs = took;
  window.pageTimings.recentDrawsMs.push(took);
  if (window.pageTimings.recentDrawsMs.length > 100) window.pageTimings.recentDrawsMs.shift();
  window.pageTimings.draws++;
  if (window.pageTimings.firstDrawMs === null) window.pageTimings.firstDrawMs = performance.now();
  drawPending = false;
  saveStateSoon();
}
function requestDraw() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}
