// The heading of worlddiff's page: the two files and the review's summary.
title.textContent = DIFF.heading;
