-- The open glass door: stepping out into the rain escapes the greenhouse.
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
    AudioManager.Instance:SEPlayOneShot("greenhouse/Audio/fanfare")
    Log.Info("Escaped from the greenhouse")
    Scene.Load("greenhouse/Scenes/Clear")
end

return exit
