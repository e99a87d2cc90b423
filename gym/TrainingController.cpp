/*
 * Runs the catalogue, start and finish requests as routines that wait for their answers. The
 * catalogue routine fills r and the start routine sends the name of r's first entry, so starting
 * needs a catalogue read earlier; finishing does not use r. Each routine keeps a reference to the
 * controller and tests it after Send, since the component can be destroyed during the wait.
 */
#include "gym/TrainingController.hpp"

#include "app/ExceptionsSystem.hpp"
#include "app/Records.hpp"
#include "app/ServerRequest.hpp"
#include "engine/core/Log.hpp"
#include "gym/GymRecords.hpp"

using app::ServerRequest;
using engine::Log;
using engine::WebRequest;
using Kind = app::ExceptionsSystem::ExceptionType;

namespace {

// Takes the request by value and returns it, so a new request can be prepared in one expression.
// The content type is set just for the requests that send a body.
engine::WebRequest WithTimeOut(engine::WebRequest request, int seconds, bool json) {
    request.timeout = seconds;
    request.SetRequestHeader("Authorization", ServerRequest::Authorization());
    if (json) request.SetRequestHeader("Content-Type", "application/json");
    return request;
}

}  // namespace

void TrainingController::Start() {
    StartRoutine(IE_GetEquipments());
}

void TrainingController::StartTrain() {
    StartRoutine(IE_StartTrain());
}

void TrainingController::FinishTrain() {
    StartRoutine(IE_FinishTrain());
}

engine::Routine TrainingController::IE_GetEquipments() {
    engine::Ref<TrainingController> self(this);
    auto request = WithTimeOut(WebRequest::Get(ServerRequest::Url(wire::kTrainingEquipments)),
                               requestTimeOut, false);
    co_await request.Send();
    // After the wait this may be gone, so no member may be touched before the test.
    if (!self) co_return;
    if (ServerRequest::IsNetworkError(request)) {
        if (auto* window = app::ExceptionsSystem::instance) {
            window->ShowMessage(kServerNotResponseText, true, Kind::No_Server_Connection,
                                app::RetryRoutine{"TrainingController.IE_GetEquipments", [self] {
                                                      // The retry can run long after this routine has
                                                      // ended. It therefore goes through the reference,
                                                      // and gives back an empty routine when the
                                                      // controller no longer exists.
                                                      if (auto* c = self.Get())
                                                          return c->IE_GetEquipments();
                                                      return engine::Routine{};
                                                  }});
        }
        co_return;
    }
    // The wrapped copy serves the refusal check alone: an answer of [] becomes {"Equipments":[]}.
    // The catalogue reader below gets the unwrapped text.
    std::string wrapped = "{\"Equipments\":" + request.Text() + "}";
    if (auto refusal = app::ReadRefusal(wrapped);
        refusal && refusal->error && !refusal->error->empty()) {
        if (auto* window = app::ExceptionsSystem::instance)
            window->ShowMessage(kCatalogueRefusedText, true, Kind::None);
        // A refusal leaves r as it was and, unlike a network error, offers no retry.
        co_return;
    }
    r = Gym::ReadWrappedCatalogue(request.Text());
    Log::Info("r " + std::to_string(r ? r->Equipments.size() : 0));
}

engine::Routine TrainingController::IE_StartTrain() {
    engine::Ref<TrainingController> self(this);
    // r has no value until a catalogue was read, and indexing an empty list below would be
    // undefined.
    if (!r || r->Equipments.empty()) {
        Log::Warning("start training: no equipment to train on");
        co_return;
    }
    std::string body = Gym::WriteTrainingEquipment({r->Equipments[0].name});
    auto request = WithTimeOut(WebRequest::Put(ServerRequest::Url(wire::kTrainingStart), body),
                               requestTimeOut, true);
    co_await request.Send();
    if (!self) co_return;
    Log::Info("start training " + app::ForLog(request.Text()));
    // The routine ends one second after the answer, not together with it.
    co_await engine::WaitSeconds{kAfterRequestSeconds};
}

engine::Routine TrainingController::IE_FinishTrain() {
    engine::Ref<TrainingController> self(this);
    auto request = WithTimeOut(WebRequest::Put(ServerRequest::Url(wire::kTrainingFinish), "asf"),
                               requestTimeOut, true);
    co_await request.Send();
    if (!self) co_return;
    Log::Info("finish training " + app::ForLog(request.Text()));
    co_await engine::WaitSeconds{kAfterRequestSeconds};
}
