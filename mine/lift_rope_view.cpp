/*
 * Pins the line's two points to the end objects' world positions, once all three links are set.
 */
#include "mine/lift_rope_view.h"

#include "platform/render_data.h"

using namespace eng;

void LiftRopeView::LateUpdate() {
  if (!lineRenderer || !ropeStartPoint || !ropeEndPoint) return;
  lineRenderer->SetPosition(0, ropeStartPoint->transform().position());
  lineRenderer->SetPosition(1, ropeEndPoint->transform().position());
}
