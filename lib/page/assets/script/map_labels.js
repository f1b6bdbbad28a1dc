// What the map drew in its last frame, and the labels' places.
//
// Each frame records, in CSS pixels from the canvas's top-left corner, the
// stations it drew as symbols (not the dots of dense areas), the labels it
// placed, each naming its symbol by index, and the furniture over the map:
// the legend, the scale bar, the zoom buttons and each degree label of the
// graticule. A VOR's symbol drawn with its course tick carries the tick
// too, as `tick: [x0, y0, x1, y1]`. window.worldPage.drawn() hands a copy
// to a test or a user's script; the labels are placed against the same
// record, so what it says is what the placing knew.
var drawnNow = { furniture: [], symbols: [], labels: [] };
var symbolStation = [];   // per symbol, its station
var labelWanted = [];     // per symbol that wants a label: [rank, symbol, text, colour]

function startDrawnRecord() {
  drawnNow = { furniture: [], symbols: [], labels: [] };
  symbolStation = [];
  labelWanted = [];
}

function elementBoxOnMap(element) {
  if (element === null || element.hidden || element.offsetParent === null) return null;
  var r = element.getBoundingClientRect(), m = mapElement.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) return null;
  return [r.left - m.left, r.top - m.top, r.right - m.left, r.bottom - m.top];
}
// The elements over the map, read once the frame has set the scale bar's
// length and the legend's symbols, and read again only when one of those
// or the map's size has changed: reading where an element lies makes the
// browser lay out the page there and then.
var FURNITURE_ELEMENTS = [["legend", "legend"], ["scale", "scale"], ["zoom", "zoom"]];
var elementFurniture = null;
function furnitureMoved() { elementFurniture = null; }
function noteElementFurniture() {
  if (elementFurniture === null) {
    elementFurniture = [];
    FURNITURE_ELEMENTS.forEach(function (pair) {
      var box = elementBoxOnMap(document.getElementById(pair[1]));
      if (box !== null) elementFurniture.push({ name: pair[0], box: box });
    });
  }
  elementFurniture.forEach(function (f) { drawnNow.furniture.push({ name: f.name, box: f.box.slice() }); });
}

// A symbol drawn at (x, y), reaching `half` pixels each way; returns its
// index. The kind is the station's, "vor+ndb" for a VOR and an NDB drawn
// as the one symbol of their site (ident "VOR/NDB" where they differ).
function noteSymbol(st, kind, ident, x, y, half) {
  drawnNow.symbols.push({ kind: kind, ident: ident, x: x, y: y, box: [x - half, y - half, x + half, y + half] });
  symbolStation.push(st);
  return drawnNow.symbols.length - 1;
}
// Lower ranks are placed first: the matches of a search by how well they
// match, then the stations a page marks (findings, changes), then VORs,
// then NDBs.
function labelRank(record) {
  var rank = state.query !== "" && shownMask[record] === SHOWN ? rankOf[record] * 100 : 1000;
  if (!labelFirst(record)) rank += 10;
  if (kindCode[record] !== KIND.VOR) rank += 1;
  return rank;
}
// Whether a page puts a station's label before those of its kind: the
// findings and the diff pages mark theirs.
function labelFirst(record) { return false; }
// What a page draws over the map besides the symbols (worldcheck's rings
// about stations drawn as dots), which labels keep clear of too: the page
// sets it in the obstacles' mask (see Obstacles.mark).
function markLabelObstacles(obstacles) {}
// A VOR's course tick, from the symbol's centre along `course` degrees,
// kept with the symbol as [x0, y0, x1, y1]. For the labels it is a row of
// small boxes along the line beyond the symbol's own box, owned by no
// symbol: not even the VOR's own label may cross it.
function noteTick(symbol, course) {
  var s = drawnNow.symbols[symbol], angle = course * Math.PI / 180;
  s.tick = [s.x, s.y, s.x + TICK_LENGTH * Math.sin(angle), s.y - TICK_LENGTH * Math.cos(angle)];
}
var TICK_STEP = 2, TICK_REACH = 1.5;
function addTickObstacles(obstacles, symbol) {
  var t = symbol.tick, half = (symbol.box[2] - symbol.box[0]) / 2;
  for (var along = half - TICK_STEP; along <= TICK_LENGTH; along += TICK_STEP) {
    var f = along / TICK_LENGTH, x = t[0] + (t[2] - t[0]) * f, y = t[1] + (t[3] - t[1]) * f;
    obstacles.add([x - TICK_REACH, y - TICK_REACH, x + TICK_REACH, y + TICK_REACH], -1);
  }
  obstacles.add([t[2] - TICK_REACH, t[3] - TICK_REACH, t[2] + TICK_REACH, t[3] + TICK_REACH], -1);
}
function wantLabel(symbol, record, text, colour) { labelWanted.push([labelRank(record), symbol, text, colour]); }

// The label of a station: its ident and frequency as the table writes it.
function mapLabelText(record) {
  var frequency = frequencyLabel(record);
  return (data.ident[record] || "") + (frequency !== null ? " " + frequency : "");
}
function siteLabel(vor, ndb) {
  var ndbText = data.ident[ndb] === data.ident[vor] ? frequencyLabel(ndb) : mapLabelText(ndb);
  return mapLabelText(vor) + " / " + (ndbText === null ? "" : ndbText);
}

// The obstacles as a grid of cells of OBSTACLE_CELL pixels, each listing
// the boxes over it with their owner (a symbol's index, or -1), so that a
// label tries a few boxes, not every one.
var OBSTACLE_CELL = 32;
// Boxes without an owner that come by the thousand (worldcheck's rings)
// are kept instead as a mask of MASK_CELL pixels, set where a box covers.
var MASK_CELL = 4;
function Obstacles() {
  this.columns = Math.ceil(width / OBSTACLE_CELL) + 1;
  this.rows = Math.ceil(height / OBSTACLE_CELL) + 1;
  this.cells = new Array(this.columns * this.rows);
  this.maskColumns = Math.ceil(width / MASK_CELL) + 1;
  this.mask = null;
}
Obstacles.prototype.maskRange = function (box) {
  var rows = this.mask.length / this.maskColumns;
  return [Math.max(0, Math.floor(box[0] / MASK_CELL)), Math.min(this.maskColumns - 1, Math.floor(box[2] / MASK_CELL)),
          Math.max(0, Math.floor(box[1] / MASK_CELL)), Math.min(rows - 1, Math.floor(box[3] / MASK_CELL))];
};
Obstacles.prototype.makeMask = function () {
  if (this.mask === null) this.mask = new Uint8Array(this.maskColumns * (Math.ceil(height / MASK_CELL) + 1));
  return this.mask;
};
Obstacles.prototype.mark = function (box) {
  this.makeMask();
  var r = this.maskRange(box);
  for (var row = r[2]; row <= r[3]; row++) this.mask.fill(1, row * this.maskColumns + r[0], row * this.maskColumns + r[1] + 1);
};
Obstacles.prototype.range = function (box) {
  var c0 = Math.max(0, Math.floor(box[0] / OBSTACLE_CELL)), c1 = Math.min(this.columns - 1, Math.floor(box[2] / OBSTACLE_CELL));
  var r0 = Math.max(0, Math.floor(box[1] / OBSTACLE_CELL)), r1 = Math.min(this.rows - 1, Math.floor(box[3] / OBSTACLE_CELL));
  return [c0, c1, r0, r1];
};
Obstacles.prototype.add = function (box, owner) {
  var r = this.range(box), item = [box, owner];
  for (var row = r[2]; row <= r[3]; row++) {
    for (var column = r[0]; column <= r[1]; column++) {
      var at = row * this.columns + column;
      if (this.cells[at] === undefined) this.cells[at] = [];
      this.cells[at].push(item);
    }
  }
};
Obstacles.prototype.free = function (box, owner) {
  if (this.mask !== null) {
    var m = this.maskRange(box);
    for (var mr = m[2]; mr <= m[3]; mr++) {
      for (var mc = m[0]; mc <= m[1]; mc++) if (this.mask[mr * this.maskColumns + mc] === 1) return false;
    }
  }
  var r = this.range(box);
  for (var row = r[2]; row <= r[3]; row++) {
    for (var column = r[0]; column <= r[1]; column++) {
      var items = this.cells[row * this.columns + column];
      if (items === undefined) continue;
      for (var k = 0; k < items.length; k++) {
        var b = items[k][0];
        if (items[k][1] !== owner || owner < 0) {
          if (box[0] < b[2] && b[0] < box[2] && box[1] < b[3] && b[1] < box[3]) return false;
        }
      }
    }
  }
  return true;
};

// A label tries the places about its symbol in order of preference, upper
// right first, and takes the first that lies on the map clear of every
// symbol but its own, of the furniture and of the labels placed before it;
// one with no such place is left out rather than drawn over another.
var LABEL_HEIGHT = 12, LABEL_FONT = "10px 'DejaVu Sans', Verdana, Arial, sans-serif";
// A label's width as the sum of its characters' widths, each measured
// once: a search's new labels cost no measuring of whole texts. The sum
// leaves out kerning, which only narrows a text, so a label's box holds it.
var characterWidths = new Map();
function labelWidth(c, text) {
  var sum = 0;
  for (var k = 0; k < text.length; k++) {
    var ch = text.charAt(k), w = characterWidths.get(ch);
    if (w === undefined) {
      w = c.measureText(ch).width;
      characterWidths.set(ch, w);
    }
    sum += w;
  }
  return Math.ceil(sum) + 2;
}
function labelSpots(box, w) {
  var x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2, h = (box[2] - box[0]) / 2, lh = LABEL_HEIGHT;
  return [[box[2] + 1, y - h - lh + 3], [box[2] + 2, y - lh / 2], [box[2] + 1, y + h - 3],
          [box[0] - 1 - w, y - h - lh + 3], [box[0] - 2 - w, y - lh / 2], [box[0] - 1 - w, y + h - 3],
          [x - w / 2, box[1] - lh - 1], [x - w / 2, box[3] + 1]];
}
function placeLabels() {
  noteElementFurniture();
  var c = stationContext, obstacles = new Obstacles();
  drawnNow.furniture.forEach(function (f) { obstacles.add(f.box, -1); });
  drawnNow.symbols.forEach(function (symbol, index) {
    obstacles.add(symbol.box, index);
    if (symbol.tick !== undefined) addTickObstacles(obstacles, symbol);
  });
  if (labelWanted.length > 0) markLabelObstacles(obstacles);
  labelWanted.sort(function (a, b) { return a[0] - b[0] || a[1] - b[1]; });
  c.font = LABEL_FONT;
  c.textBaseline = "middle";
  c.lineJoin = "round";
  for (var k = 0; k < labelWanted.length; k++) {
    var wanted = labelWanted[k], symbol = wanted[1], text = wanted[2];
    if (text.length === 0) continue;
    var w = labelWidth(c, text);
    var spots = labelSpots(drawnNow.symbols[symbol].box, w);
    for (var j = 0; j < spots.length; j++) {
      var box = [spots[j][0], spots[j][1], spots[j][0] + w, spots[j][1] + LABEL_HEIGHT];
      if (box[0] < 0 || box[1] < 0 || box[2] > width || box[3] > height || !obstacles.free(box, symbol)) continue;
      obstacles.add(box, -1);
      drawnNow.labels.push({ text: text, box: box, of: symbol });
      c.strokeStyle = "rgba(255, 255, 255, 0.9)";
      c.lineWidth = 3;
      c.strokeText(text, box[0] + 1, box[1] + LABEL_HEIGHT / 2);
      c.fillStyle = wanted[3];
      c.fillText(text, box[0] + 1, box[1] + LABEL_HEIGHT / 2);
      break;
    }
  }
}
function copyBox(box) { return box.slice(); }
window.worldPage = window.worldPage || {};
window.worldPage.drawn = function () {
  var box = visibleBox();
  return {
    canvas: [0, 0, width, height],
    view: { latitude: view.latitude, longitude: view.longitude, zoom: view.zoom,
            bounds: [box.west, Math.max(-90, box.south), box.east, Math.min(90, box.north)] },
    symbols: drawnNow.symbols.map(function (s) {
      var symbol = { kind: s.kind, ident: s.ident, x: s.x, y: s.y, box: copyBox(s.box) };
      if (s.tick !== undefined) symbol.tick = s.tick.slice();
      return symbol;
    }),
    labels: drawnNow.labels.map(function (l) { return { text: l.text, box: copyBox(l.box), of: l.of }; }),
    furniture: drawnNow.furniture.map(function (f) { return { name: f.name, box: copyBox(f.box) }; })
  };
};
