/*
 * Resolves the train head in use from three sources in turn: the id set here, the GameManager's
 * TrainHeadData, then a default-constructed TrainHeadData, so an id comes out even without a
 * GameManager.
 */
#include "battle/train/train_feature_seams.h"

#include "app/game_manager.h"
#include "data/train_head_data.h"
#include "engine/engine.h"

int TrainFeatureSeams::UsingTrainHeadId() const {
  if (usingTrainHeadId) return *usingTrainHeadId;
  if (GameManager* gm = GameManager::ExistingInstance()) {
    if (auto heads = gm->GetData<TrainHeadData>()) return heads->defaultTrainHeadId;
  }
  return TrainHeadData{}.defaultTrainHeadId;
}

TrainFeatureSeams& TrainFeatureSeams::Of(engine::Engine& eng) { return eng.Service<TrainFeatureSeams>(); }

TrainFeatureSeams& TrainFeatureSeams::Current() { return Of(engine::Engine::Current()); }
