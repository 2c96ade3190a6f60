# Writes PAGE/zarvo-sw.js from TEMPLATE: the service worker that keeps the
# files of the page's folder PAGE, under a version that is the hash of
# their names and contents (cmake -DPAGE=... -DTEMPLATE=... -P this file).
file(GLOB names RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM names zarvo-sw.js)
list(SORT names)
set(sums "")
set(listed "\"./\"")
foreach(name ${names})
  file(SHA256 ${PAGE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  string(APPEND listed ", \"${name}\"")
endforeach()
string(SHA256 whole "${sums}")
string(SUBSTRING ${whole} 0 16 ZARVO_PAGE_VERSION)
set(ZARVO_PAGE_FILES ${listed})
configure_file(${TEMPLATE} ${PAGE}/zarvo-sw.js @ONLY)
