#pragma once

namespace game {

/// The flying form's stamina as the level controller sees it: carried over as a share when the form
/// changes and shown on the HUD's bar. The flight controller implements it.
class FlightStamina {
public:
    virtual float flightStamina() const = 0;
    virtual float flightMaxStamina() const = 0;
    virtual void setFlightStamina(float value) = 0;

protected:
    ~FlightStamina() = default;
};

}  // namespace game
