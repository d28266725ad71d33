# The compiler settings of the project's own code, as targets instead of
# directory-wide flags, so that what a target is compiled with does not depend
# on where in the tree an add_compile_options happened to run:
#
#   tumble_sanitize      ASan + UBSan when TUMBLE_SANITIZE is on (empty otherwise);
#                        linked by Bullet too, so that its memory is checked
#   tumble_build_flags   warnings (-Wall -Wextra, and -Werror with
#                        TUMBLE_WARNINGS_AS_ERRORS) plus tumble_sanitize
#
# Every library and executable of the project links tumble_build_flags
# PRIVATE: its warnings hold for that target's own files only, while the
# sanitizer's link options reach every program that links the target.

add_library(tumble_sanitize INTERFACE)
if(TUMBLE_SANITIZE)
  target_compile_options(tumble_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(tumble_sanitize INTERFACE -fsanitize=address,undefined)
endif()

add_library(tumble_build_flags INTERFACE)
target_compile_options(tumble_build_flags INTERFACE -Wall -Wextra $<$<BOOL:${TUMBLE_WARNINGS_AS_ERRORS}>:-Werror>)
target_link_libraries(tumble_build_flags INTERFACE tumble_sanitize)
