# The maker's web address is fixed at configure time. Only an http or https address that names a
# host and nothing after it (no path, query or fragment) is taken: it is handed to the desktop's
# opener as it stands, so it must not be able to name a file or anything else.
set(QUILLET_WEB_SITE_ADDRESS_PATTERN
    "^https?://[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]+)?/?$")

function(quillet_check_web_site_address address)
  if(NOT address MATCHES "${QUILLET_WEB_SITE_ADDRESS_PATTERN}")
    message(FATAL_ERROR "QUILLET_WEB_SITE_ADDRESS '${address}' is not an http or https address of a host with no path")
  endif()
endfunction()
