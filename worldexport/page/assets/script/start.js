// Start: the title, the view fitted to the stations, the state from the URL.

var title = document.getElementById("title");
title.textContent = data.files.length > 0 ? data.files.join(", ") : "No file";
document.getElementById("land-credit").textContent = data.land_credit;
resize();
fitView();
measureRowHeight();
readState();
window.addEventListener("resize", function () { resize(); renderRows(true); requestDraw(); });
update(true);
