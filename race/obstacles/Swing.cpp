/*
 * Passes a rider's requests on to the arm that carries the seat; the arm is looked up on demand,
 * kept in rotator, and its absence gives neutral results.
 */
#include "race/obstacles/Swing.h"

#include "race/obstacles/SwingRotate.h"

void Swing::Start() { Rotator(); }

SwingRotate* Swing::Rotator() {
  if (!rotator) rotator = GetComponentInParent<SwingRotate>();
  return rotator.Get();
}

void Swing::StartSwing() {
  if (SwingRotate* arm = Rotator()) arm->SetEnabled(true);
}

float Swing::GetSwingPosition() {
  SwingRotate* arm = Rotator();
  return arm ? arm->GetSwingPosition() : 0.0f;
}

SwingStopData Swing::GetStopData() {
  SwingRotate* arm = Rotator();
  return arm ? arm->CalculateStopTime() : SwingStopData(0.0f, -1.0f, 0.0f);
}
