# Warnings and sanitizers shared by every target of the project.
add_library(quillet_options INTERFACE)
target_compile_options(quillet_options INTERFACE -Wall -Wextra -Wpedantic)
if(QUILLET_WERROR)
  target_compile_options(quillet_options INTERFACE -Werror)
endif()
target_compile_definitions(quillet_options INTERFACE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
if(QUILLET_SANITIZE)
  target_compile_options(quillet_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(quillet_options INTERFACE -fsanitize=address,undefined)
endif()
