# Writes the page with the build's id in it: the SHA-256 of the wasm, so the art the page keeps
# between visits is dropped by any build whose code differs (the paint code is in the wasm).
#   cmake -DWASM=<wayfare.wasm> -DIN=<index.html> -DOUT=<page> -P StampPage.cmake
file(SHA256 "${WASM}" build)
file(READ "${IN}" page)
string(REPLACE "@WAYFARE_BUILD_ID@" "${build}" page "${page}")
file(WRITE "${OUT}" "${page}")
