# Writes a file with a build's stamp in it: IN copied to OUT with @<KEY>@ replaced by the SHA-256 of
# the FILES (of the one file itself, or of their SHA-256s in order), so any change to any of them
# gives another stamp.
#   cmake "-DFILES=<file>|<file>..." -DKEY=<name> -DIN=<template> -DOUT=<file> -P StampFile.cmake
# The page carries the wasm's (the painted art it keeps is dropped by any build whose paint code
# differs); the service worker carries the whole build's (a new build replaces the offline copy).
string(REPLACE "|" ";" FILES "${FILES}")
set(hashes "")
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" hash)
  string(APPEND hashes "${hash}\n")
endforeach()
list(LENGTH FILES count)
if(count EQUAL 1)
  set(stamp "${hash}")
else()
  string(SHA256 stamp "${hashes}")
endif()
file(READ "${IN}" text)
string(REPLACE "@${KEY}@" "${stamp}" text "${text}")
file(WRITE "${OUT}" "${text}")
