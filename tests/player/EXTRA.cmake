# The girl's jumps and voices are checked against the rendered clips.
if(TARGET goldleaf_sounds)
  add_dependencies(${exe} goldleaf_sounds)
endif()
