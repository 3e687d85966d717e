/*
 * Binds the interface components to the names that scene data uses for their fields, enum values
 * and callable methods. Each Reflect function describes one class, and the registration function
 * at the end hands the component classes to the reflection system. The strings are the link to
 * saved scenes, so renaming a C++ member is harmless while changing its string breaks scenes that
 * use it.
 */
#include "platform/ui/UiComponents.h"

#include "platform/serialization/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

ENGINE_ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
// The names follow the order in which TextAnchor declares its values; keep the two lists in step
// when adding one.
ENGINE_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                  "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
ENGINE_ENUM_NAMES(ImageType, "Simple", "Sliced", "Tiled", "Filled");

void Canvas::Reflect(Reflection<Canvas>& r) {
  r.Field("renderMode", &Canvas::renderMode);
  r.Field("sortingOrder", &Canvas::sortingOrder);
}

void RectTransform::Reflect(Reflection<RectTransform>& r) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("anchoredPosition", &RectTransform::anchoredPosition);
  r.Field("sizeDelta", &RectTransform::sizeDelta);
  r.Field("pivot", &RectTransform::pivot);
}

void Graphic::Reflect(Reflection<Graphic>& r) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
}

void Text::Reflect(Reflection<Text>& r) {
  // Brings in the colour and raycastTarget fields that Graphic describes, so they are not repeated
  // here.
  r.Base<Graphic>();
  r.Field("text", &Text::text);
  r.Field("fontSize", &Text::fontSize);
  r.Field("alignment", &Text::alignment);
}

void Image::Reflect(Reflection<Image>& r) {
  r.Base<Graphic>();
  r.Field("sprite", &Image::sprite);
  r.Field("type", &Image::type);
  // Binds the private member directly, so loading does not pass through SetFillAmount;
  // Image::Awake does the clamping afterwards.
  r.Field("fillAmount", &Image::fillAmount_);
}

void Button::Reflect(Reflection<Button>& r) {
  r.Field("interactable", &Button::interactable);
  r.Field("onClick", &Button::onClick);
  r.Method("Press", &Button::Press);
}

void Slider::Reflect(Reflection<Slider>& r) {
  r.Field("interactable", &Slider::interactable);
  r.Field("wholeNumbers", &Slider::wholeNumbers);
  // The bounds and the value are bound as raw members, so loading them neither clamps nor calls
  // onValueChanged. Slider::Awake then brings the value inside without notifying.
  r.Field("minValue", &Slider::minValue_);
  r.Field("maxValue", &Slider::maxValue_);
  r.Field("value", &Slider::value_);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Method("SetValue", &Slider::SetValue);
}

void LayoutElement::Reflect(Reflection<LayoutElement>& r) {
  r.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  r.Field("minWidth", &LayoutElement::minWidth);
  r.Field("preferredWidth", &LayoutElement::preferredWidth);
}

void RectOffset::Reflect(Reflection<RectOffset>& r) {
  r.Field("left", &RectOffset::left);
  r.Field("right", &RectOffset::right);
  r.Field("top", &RectOffset::top);
  r.Field("bottom", &RectOffset::bottom);
}

void HorizontalLayoutGroup::Reflect(Reflection<HorizontalLayoutGroup>& r) {
  // Padding is a struct with its own Reflect, which supplies the four margins.
  r.Field("padding", &HorizontalLayoutGroup::padding);
  r.Field("spacing", &HorizontalLayoutGroup::spacing);
}

// Graphic and RectOffset are not registered themselves: one is reached as a base of Text and
// Image, the other as a field's type.
void RegisterUiComponents() {
  RegisterReflected<Canvas>();
  RegisterReflected<RectTransform>();
  RegisterReflected<Text>();
  RegisterReflected<Image>();
  RegisterReflected<Button>();
  RegisterReflected<Slider>();
  RegisterReflected<LayoutElement>();
  RegisterReflected<HorizontalLayoutGroup>();
}

}  // namespace engine
