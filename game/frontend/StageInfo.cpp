#include "game/frontend/StageInfo.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(StageInfo) {
  r.Field("StageInfo_Box", &StageInfo::StageInfo_Box);
  r.Field("StageInfo_Leaderboard", &StageInfo::StageInfo_Leaderboard);
  r.Field("GoldLeaf_BG", &StageInfo::GoldLeaf_BG);
  r.Field("GoldLeaf", &StageInfo::GoldLeaf);
  r.Field("ClearTime_Text", &StageInfo::ClearTime_Text);
  r.Field("ClearTime_Gold", &StageInfo::ClearTime_Gold);
  r.Field("ClearTime_Silver", &StageInfo::ClearTime_Silver);
  r.Field("ClearTime_Bronze", &StageInfo::ClearTime_Bronze);
  r.Field("Clear_Gold", &StageInfo::Clear_Gold);
  r.Field("Clear_Silver", &StageInfo::Clear_Silver);
  r.Field("Clear_Bronze", &StageInfo::Clear_Bronze);
}
