// The view, the search, the kinds and the sort in the URL's fragment, so
// that a reload or a link keeps them.

var savedHash = null, saveTimer = null;
function stateHash() {
  var params = new URLSearchParams();
  params.set("lon", view.longitude.toFixed(5));
  params.set("lat", view.latitude.toFixed(5));
  params.set("z", view.zoom.toFixed(3));
  if (state.query !== "") params.set("q", state.query);
  var off = KINDS.filter(function (k) { return !state.kinds[k]; });
  if (off.length > 0) params.set("hide", off.join(","));
  if (state.sort !== null) params.set("sort", (state.descending ? "-" : "") + COLUMNS[state.sort].key);
  if (state.inViewOnly) params.set("inview", "1");
  if (selected !== null) params.set("sel", String(selected));
  return "#" + params.toString();
}
function saveState() {
  var hash = stateHash();
  if (hash === location.hash) return;
  savedHash = hash;
  try {
    history.replaceState(null, "", hash);
  } catch (e) {
    location.replace(hash);
  }
}
function saveStateSoon() {
  if (saveTimer !== null) return;
  saveTimer = setTimeout(function () {
    saveTimer = null;
    saveState();
  }, 150);
}

// The link of what the page shows now, copied; where the clipboard is
// refused (a file opened from disk may be), the text is copied through a
// selection instead.
var copyButton = document.getElementById("copy-link");
copyButton.addEventListener("click", function () {
  clearTimeout(saveTimer);
  saveTimer = null;
  saveState();
  var link = location.href;
  function copied(ok) {
    copyButton.textContent = ok ? "Link copied" : "Copy link";
    copyButton.dataset.copied = ok ? link : "";
    setTimeout(function () { copyButton.textContent = "Copy link"; }, 1500);
  }
  function bySelection() {
    var field = document.createElement("textarea");
    field.value = link;
    field.setAttribute("readonly", "");
    field.style.position = "fixed";
    field.style.opacity = "0";
    document.body.appendChild(field);
    field.select();
    var ok = false;
    try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
    document.body.removeChild(field);
    copied(ok);
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link).then(function () { copied(true); }, bySelection);
  } else {
    bySelection();
  }
});
function readState() {
  var params = new URLSearchParams(location.hash.replace(/^#/, ""));
  var lon = parseFloat(params.get("lon")), lat = parseFloat(params.get("lat")), zoom = parseFloat(params.get("z"));
  if (isFinite(lon) && isFinite(lat) && isFinite(zoom)) {
    view.longitude = wrapLongitude(lon);
    view.latitude = clampLatitude(lat);
    view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, zoom));
  }
  state.query = params.get("q") || "";
  var hidden = (params.get("hide") || "").split(",");
  KINDS.forEach(function (k) { state.kinds[k] = hidden.indexOf(k) < 0; });
  var sort = params.get("sort") || "";
  state.descending = sort.charAt(0) === "-";
  var key = state.descending ? sort.slice(1) : sort;
  state.sort = null;
  COLUMNS.forEach(function (column, index) { if (column.key === key) state.sort = index; });
  state.inViewOnly = params.get("inview") === "1";
  // The selected record by its place in the page's records.
  var chosen = /^[0-9]+$/.test(params.get("sel") || "") ? Number(params.get("sel")) : -1;
  selected = chosen >= 0 && chosen < count ? chosen : null;
  showDetails(selected);
  inViewSwitch.checked = state.inViewOnly;
  searchBox.value = state.query;
  kindBoxes.forEach(function (box) { box.checked = state.kinds[box.value]; });
  lastFilter = null;
}
window.addEventListener("hashchange", function () {
  if (location.hash === savedHash) return;
  readState();
  update(true);
});
