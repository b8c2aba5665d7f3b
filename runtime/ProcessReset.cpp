/*
 * Returns the process to its starting state between runs.
 */
#include "runtime/ProcessReset.h"

#include "base/BaseReset.h"
#include "input/InputReset.h"
#include "platform/Platform.h"
#include "runtime/ConnectLayers.h"
#include "runtime/ErrorReport.h"
#include "runtime/ScreenTranscript.h"
#include "runtime/Termination.h"
#include "screen/ScreenReset.h"
#include "text/TextReset.h"

namespace tavorix {

void ResetRuntimeRecords() {
  TheTermination() = {};
  ThePauseState() = {};
  SetScreenTranscript(nullptr);
}

void ResetProcess() {
  // Destroying the main form still calls TranscribeLastGrid, so this comes before the transcript
  // is unset in ResetRuntimeRecords.
  platform::RemovePlatform();
  ResetRuntimeRecords();
  ResetInputRecords();
  ResetScreenRecords();
  ResetTextRecords();
  ResetBaseRecords();
  ConnectLayers();
}

}  // namespace tavorix
