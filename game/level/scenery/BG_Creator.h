// Builds a background strip from random pieces, edge to edge with a gap of `Span`; no
// piece stands beside a copy of itself unless there is only one template.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

class BG_Creator : public eng::Component {
 public:
  std::vector<eng::Prefab> Obj_List;    // templates of the pieces
  eng::Handle<eng::GameObject> BG_Parent;  // holds the pieces and nothing else
  int BG_Length = 5;                    // pieces to create
  float Span = 0;                       // gap between neighbours, world units

  void Start() override;
  // The template indices of a strip of `length` pieces drawn from `count` templates.
  static std::vector<int> DrawIndices(int count, int length);
};
