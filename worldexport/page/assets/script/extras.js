// What a program may add to the page beside the records, each optional and
// read only where present, so that the export's own page has none of it:
//   data.record_states  {names: [...], colours: ["#rrggbb", ...], of: [i, ...]}
//                       a state per record: the map draws a station in its
//                       state's colour, the legend names the states, and a
//                       box per state shows or hides its records;
//   data.columns        [{name, values: [text or null, ...], after}, ...]:
//                       more columns of text, in the table (after the field
//                       named, or last), the details and the search;
//   data.arrows         [lon, lat, lon, lat, ...]: an arrow from each first
//                       place to its second, drawn over the stations;
//   data.title          the page's heading, in place of the files' names.
var recordStates = data.record_states || null;
var extraColumns = data.columns || [];
var arrows = data.arrows || [];
var stateCount = recordStates !== null ? recordStates.names.length : 0;
var stateOf = new Uint8Array(count);
if (recordStates !== null) {
  for (var i = 0; i < count; i++) stateOf[i] = recordStates.of[i];
}
var stateShown = [];
for (var i = 0; i < stateCount; i++) stateShown.push(true);
function stateVisible(record) { return stateCount === 0 || stateShown[stateOf[record]]; }

function colourBytes(hex) {
  return [parseInt(hex.slice(1, 3), 16), parseInt(hex.slice(3, 5), 16), parseInt(hex.slice(5, 7), 16)];
}
// The state's colour of a record, or null for the kind's own.
function stateColour(record) { return stateCount === 0 ? null : recordStates.colours[stateOf[record]]; }

// The boxes of the states, after the kinds', and their swatches in the
// legend.
var stateBoxes = [];
(function () {
  if (stateCount === 0) return;
  var fieldset = document.createElement("fieldset");
  fieldset.id = "states";
  var legendTitle = document.createElement("legend");
  legendTitle.textContent = "States";
  fieldset.appendChild(legendTitle);
  var mapLegend = document.getElementById("legend");
  var credit = document.getElementById("land-credit");
  recordStates.names.forEach(function (name, index) {
    var label = document.createElement("label");
    label.style.color = recordStates.colours[index];
    var box = document.createElement("input");
    box.type = "checkbox";
    box.name = "state";
    box.value = name;
    box.checked = true;
    box.dataset.state = String(index);
    label.appendChild(box);
    label.appendChild(document.createTextNode(" " + name));
    fieldset.appendChild(label);
    stateBoxes.push(box);
    var swatch = document.createElement("span");
    swatch.className = "state";
    swatch.style.color = recordStates.colours[index];
    swatch.textContent = "\u25cf " + name;
    mapLegend.insertBefore(swatch, credit);
    mapLegend.insertBefore(document.createTextNode(" "), credit);
  });
  var kinds = document.getElementById("kinds");
  kinds.parentNode.insertBefore(fieldset, kinds.nextSibling);
  // The colours are the states': the legend tells the kinds by shape.
  mapLegend.querySelector(".vor").textContent = "\u2b21 VOR";
  mapLegend.querySelector(".ndb").textContent = "\u25cf NDB";
  mapLegend.querySelector(".vor").className = "kind";
  mapLegend.querySelector(".ndb").className = "kind";
})();

// An arrow from (x0, y0) to (x1, y1) on a canvas, its head at the end.
function drawArrow(c, x0, y0, x1, y1) {
  var dx = x1 - x0, dy = y1 - y0, length = Math.sqrt(dx * dx + dy * dy);
  c.beginPath();
  c.moveTo(x0, y0);
  c.lineTo(x1, y1);
  c.stroke();
  if (length < 1) return;
  var ux = dx / length, uy = dy / length, head = Math.min(9, length);
  c.beginPath();
  c.moveTo(x1, y1);
  c.lineTo(x1 - head * ux - head * 0.5 * uy, y1 - head * uy + head * 0.5 * ux);
  c.lineTo(x1 - head * ux + head * 0.5 * uy, y1 - head * uy - head * 0.5 * ux);
  c.closePath();
  c.fill();
}
