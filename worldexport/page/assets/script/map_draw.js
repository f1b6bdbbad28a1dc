// Drawing the map: the land, then the stations as pixels when there are
// many in sight, or as symbols with labels when there are few.
var littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
function pixel(r, g, b) {
  return littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
}
var VOR_COLOUR = "#1c4f9c", NDB_COLOUR = "#a0306f";
var VOR_PIXEL = pixel(0x1c, 0x4f, 0x9c), NDB_PIXEL = pixel(0xa0, 0x30, 0x6f);
// Below this many stations in sight, they are drawn as symbols with labels.
var SYMBOLS_BELOW = 3000, LABELS_BELOW = 400;

function drawLand(s) {
  landContext.fillStyle = "#dfe9f1";
  landContext.fillRect(0, 0, width, height);
  landContext.beginPath();
  data.land.forEach(function (ring) {
    for (var p = 0; p + 1 < ring.length; p += 2) {
      var x = toScreenX(ring[p], s), y = toScreenY(ring[p + 1], s);
      if (p === 0) landContext.moveTo(x, y); else landContext.lineTo(x, y);
    }
    landContext.closePath();
  });
  landContext.fillStyle = "#f3efe3";
  landContext.fill();
  landContext.strokeStyle = "#c9bfa6";
  landContext.lineWidth = 1;
  landContext.stroke();
}

var visible = new Uint32Array(stationCount);
function drawStations(s) {
  // The stations shown and in sight, gathered in one pass.
  var n = 0;
  var halfW = width / 2, halfH = height / 2, sx = s * xScale;
  var lon0 = view.longitude, lat0 = view.latitude;
  for (var k = 0; k < stationCount; k++) {
    if (!shownMask[stationRecord[k]]) continue;
    var x = (stationLon[k] - lon0) * sx + halfW;
    var y = (lat0 - stationLat[k]) * s + halfH;
    if (x >= -8 && x < width + 8 && y >= -8 && y < height + 8) visible[n++] = k;
  }
  if (n >= SYMBOLS_BELOW) {
    pixels.fill(0);
    for (var j = 0; j < n; j++) {
      var st = visible[j];
      var px = Math.round((stationLon[st] - lon0) * sx + halfW);
      var py = Math.round((lat0 - stationLat[st]) * s + halfH);
      var colour = kindCode[stationRecord[st]] === KIND.VOR ? VOR_PIXEL : NDB_PIXEL;
      for (var dy = -1; dy <= 1; dy++) {
        var yy = py + dy;
        if (yy < 0 || yy >= height) continue;
        var row = yy * width;
        for (var dx = -1; dx <= 1; dx++) {
          var xx = px + dx;
          if (xx >= 0 && xx < width) pixels[row + xx] = colour;
        }
      }
    }
    stationContext.putImageData(image, 0, 0);
  } else {
    stationContext.clearRect(0, 0, width, height);
    drawSymbols(visible, n, s, n < LABELS_BELOW);
  }
  drawHighlight(s);
  return n;
}

function drawSymbols(list, n, s, labelled) {
  var c = stationContext;
  c.lineWidth = 1.5;
  c.font = "10px 'DejaVu Sans', Verdana, Arial, sans-serif";
  c.textBaseline = "middle";
  var placed = [];
  for (var j = 0; j < n; j++) {
    var st = list[j];
    var record = stationRecord[st];
    var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
    var vor = kindCode[record] === KIND.VOR;
    c.beginPath();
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
    if (labelled) {
      var label = (data.ident[record] || "") + (frequencyText[record] !== null ? " " + frequencyText[record] : "");
      var spot = placeLabel(placed, x, y, c.measureText(label).width);
      if (spot !== null) {
        c.fillStyle = vor ? VOR_COLOUR : NDB_COLOUR;
        c.fillText(label, spot[0], spot[1]);
      }
    }
  }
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
function drawHighlight(s) {
  var marks = [];
  if (selected !== null && shownMask[selected] && stationIndexOf[selected] >= 0) marks.push(stationIndexOf[selected]);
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
  drawLand(s);
  drawStations(s);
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
