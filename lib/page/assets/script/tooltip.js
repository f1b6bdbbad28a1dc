// The tooltip at the pointer: the station under it in plain words and
// units ("BNN Bovingdon, VOR 113.75 MHz"), and what a page adds (a
// finding, a change) on a line below.

var tooltip = document.getElementById("tooltip");
// A name the file writes in capitals reads as a name: "BOVINGDON" as
// "Bovingdon"; one with small letters of its own is kept.
function plainName(name) {
  if (name !== name.toUpperCase()) return name;
  return name.toLowerCase().replace(/(^|[^a-z'\u00c0-\uffff])([a-z\u00e0-\u00fe])/g, function (m, before, letter) {
    return before + letter.toUpperCase();
  });
}
function tooltipHeadline(record) {
  var words = data.ident[record] || "";
  if (data.name[record]) words += (words ? " " : "") + plainName(data.name[record]);
  var frequency = frequencyLabel(record);
  return words + ", " + KINDS[kindCode[record]].toUpperCase() + (frequency !== null ? " " + frequency + " " + frequencyUnit(record) : "");
}
// What a page adds about the record, or null.
function tooltipMore(record) { return null; }
function showTooltip(station, x, y) {
  if (station === null) {
    if (!tooltip.hidden) tooltip.hidden = true;
    mapElement.removeAttribute("aria-describedby");
    return;
  }
  var record = stationRecord[station];
  tooltip.textContent = tooltipHeadline(record);
  var more = tooltipMore(record);
  if (more !== null) {
    var line = document.createElement("span");
    line.className = "more";
    line.textContent = more;
    tooltip.appendChild(line);
  }
  tooltip.dataset.record = String(record);
  tooltip.hidden = false;
  mapElement.setAttribute("aria-describedby", "tooltip");
  // Below and to the right of the pointer, turned to stay on the map.
  var w = tooltip.offsetWidth, h = tooltip.offsetHeight;
  var left = x + 14 + w > width ? x - 10 - w : x + 14, top = y + 16 + h > height ? y - 10 - h : y + 16;
  tooltip.style.left = Math.max(0, left) + "px";
  tooltip.style.top = Math.max(0, top) + "px";
}
