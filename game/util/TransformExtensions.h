#pragma once
// Setters for single coordinates and Euler angles of a transform, and resets. Each reads the
// current value, replaces the named parts and writes the whole value back; untouched Euler angles
// are used in the form the engine's conversion returns.
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace bladebolt {

void SetPositionX(engine::Transform& t, float newValue);
void SetPositionY(engine::Transform& t, float newValue);
void SetPositionZ(engine::Transform& t, float newValue);
void SetLocalPositionX(engine::Transform& t, float newValue);
void SetLocalPositionY(engine::Transform& t, float newValue);
void SetLocalPositionZ(engine::Transform& t, float newValue);
void SetPositionXY(engine::Transform& t, float newValueX, float newValueY);
void SetPositionXZ(engine::Transform& t, float newValueX, float newValueZ);
void SetPositionYZ(engine::Transform& t, float newValueY, float newValueZ);
void SetLocalPositionXY(engine::Transform& t, float newValueX, float newValueY);
void SetLocalPositionXZ(engine::Transform& t, float newValueX, float newValueZ);
void SetLocalPositionYZ(engine::Transform& t, float newValueY, float newValueZ);
void SetPosition(engine::Transform& t, float newValueX, float newValueY, float newValueZ);
void SetLocalPosition(engine::Transform& t, float newValueX, float newValueY, float newValueZ);

void SetRotationX(engine::Transform& t, float newValue);
void SetRotationY(engine::Transform& t, float newValue);
void SetRotationZ(engine::Transform& t, float newValue);
void SetLocalRotationX(engine::Transform& t, float newValue);
void SetLocalRotationY(engine::Transform& t, float newValue);
void SetLocalRotationZ(engine::Transform& t, float newValue);
void SetRotationXY(engine::Transform& t, float newValueX, float newValueY);
void SetRotationXZ(engine::Transform& t, float newValueX, float newValueZ);
void SetRotationYZ(engine::Transform& t, float newValueY, float newValueZ);
void SetLocalRotationXY(engine::Transform& t, float newValueX, float newValueY);
void SetLocalRotationXZ(engine::Transform& t, float newValueX, float newValueZ);
void SetLocalRotationYZ(engine::Transform& t, float newValueY, float newValueZ);
void SetRotation(engine::Transform& t, float newValueX, float newValueY, float newValueZ);
void SetLocalRotation(engine::Transform& t, float newValueX, float newValueY, float newValueZ);

// Unit scale, no rotation, at the parent's origin.
void LocalReset(engine::Transform& t);
// Makes the rectangle fill exactly the area its anchors span.
void ResetOffsets(engine::RectTransform& rTransform);

}  // namespace bladebolt
