#pragma once
// Shows a model asset (assets/models/*.json) at its object's Transform. The engine only names the
// model; the frontend draws it, so headless runs carry it at no cost. The tint multiplies the
// model's part colours (white: the authored colours).
#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {

class ModelRenderer : public Component {
 public:
  ModelRenderer() = default;
  explicit ModelRenderer(std::string model, glm::vec4 tint = glm::vec4(1.f)) : model_(std::move(model)), tint_(tint) {}

  const std::string& Model() const { return model_; }
  void SetModel(std::string model) { model_ = std::move(model); }
  const glm::vec4& Tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

 private:
  std::string model_;
  glm::vec4 tint_{1.f};
};

}  // namespace engine
