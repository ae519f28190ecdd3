# The configure-time check of the web address: run with `cmake -P`. Good addresses pass; every other
# form (a path, a query, another scheme, a file, an option, a shell word) is refused.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/WebSiteAddress.cmake)

set(good "http://www.pellward.com" "https://pellward.com/" "http://bench-7.example.org:8080" "https://a.b.c")
set(bad "" "www.pellward.com" "ftp://pellward.com" "file:///etc/passwd" "http://pellward.com/index.html"
        "http://pellward.com?x=1" "http://pellward.com#top" "http://" "https://-x.com" "http://host name"
        "http://pellward.com|rm" "http://pellward.com/../x" "--help" "javascript:alert(1)" "http://user@pellward.com")

set(failures 0)
foreach(address IN LISTS good)
  if(NOT address MATCHES "${QUILLET_WEB_SITE_ADDRESS_PATTERN}")
    message(SEND_ERROR "refused a good address: '${address}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
foreach(address IN LISTS bad)
  if(address MATCHES "${QUILLET_WEB_SITE_ADDRESS_PATTERN}")
    message(SEND_ERROR "took a bad address: '${address}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} web address check(s) failed")
endif()
