-- The music box's comb: each tooth quivers and plays its note, and the tune on the score by the
-- table opens the drawer under the box. Teeth are numbered from the longest (lowest) to the
-- shortest. `MelodyStep` counts how much of the tune has been played in a row, so the lit gems
-- survive leaving the close-up; a wrong note starts the count again (from one if it is the first
-- note).
local melody = {}

local TUNE = { 3, 1, 4, 2, 5 }

function melody.OnPushed(object)
    local states = StateManager.Instance
    local audio = AudioManager.Instance
    if not object:GetComponent("ObjectBase"):IsValidTouch() then
        audio:SEPlayOneShot("workshop/Audio/thunk")
        return
    end
    local tooth = tonumber(string.match(object.name, "%d+$"))
    audio:SEPlayOneShot("workshop/Audio/note" .. tooth)
    object:GetComponent("TweenSetting"):StartShowingTweens()
    local step = states.AllStates["MelodyStep"]
    if TUNE[step + 1] == tooth then
        step = step + 1
    elseif TUNE[1] == tooth then
        step = 1
    else
        step = 0
    end
    states:SetToAllStates("MelodyStep", step)
    if step == #TUNE then
        states:SetToAllStates("MusicBoxSolved", 1)
        audio:SEPlayOneShot("workshop/Audio/music_box_tune")
        Log.Info("The music box plays its tune")
    end
end

return melody
