# Writes the site's service worker: the template with the site's files and
# their SHA-256 digests, and a version that is the digest of that list.
# cmake -DSITE=<folder> -DTEMPLATE=<sw.js> -P service_worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(files "{\n")
set(listing "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND files "  \"${name}\": \"${digest}\",\n")
  string(APPEND listing "${name} ${digest}\n")
endforeach()
string(APPEND files "}")
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 ZK_SITE_VERSION)
set(ZK_SITE_FILES ${files})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
