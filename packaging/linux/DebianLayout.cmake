# Run by CPack on the staged files before it builds the Debian package: Debian's
# games live in /usr/games, not /usr/bin (the installed program still finds
# /usr/share/tumbleline, beside its folder's parent).
set(staged "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/tumbleline")
  message(FATAL_ERROR "Debian layout: ${staged}/bin/tumbleline was not staged")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/tumbleline" "${staged}/games/tumbleline")
file(REMOVE_RECURSE "${staged}/bin")
