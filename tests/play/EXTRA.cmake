# The director and the HUD are checked by the sounds they play: make them first.
if(TARGET goldleaf_sounds)
  add_dependencies(${exe} goldleaf_sounds)
endif()
