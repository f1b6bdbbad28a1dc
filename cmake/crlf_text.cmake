# Copies the text file INPUT to OUTPUT with every LF made CR LF, the line
# end every Windows editor shows as one.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
