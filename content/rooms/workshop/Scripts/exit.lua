-- The open door: stepping out into the dusk escapes the workshop.
local exit = {}

function exit.OnPushed(object)
    local states = StateManager.Instance
    if states.AllStates["DoorOpen"] ~= 1 then
        return
    end
    states:SetToAllStates("Escaped", 1)
    states:SaveStates()
    -- The clear scene shows the time played, so it is saved before the main scene goes.
    MainGameManager.Instance:SaveTimer()
    ClearRoom.Clear()
    AudioManager.Instance:SEPlayOneShot("workshop/Audio/fanfare")
    Log.Info("Escaped from the workshop")
    Scene.Load("workshop/Scenes/Clear")
end

return exit
