# The menu is checked by the sounds it plays: make them first.
if(TARGET goldleaf_sounds)
  add_dependencies(${exe} goldleaf_sounds)
endif()
