-- Tapping the picture in the item detail view without a second item selected: the item is turned
-- over with a rustle. Combining two items is the detail view's ItemCombiner.
local detail = {}

function detail.UseItem(object)
    local panel = ItemPanelManager.Instance
    if panel.selectedItemName == "" or panel.selectedItemName == panel.detailItemName then
        AudioManager.Instance:SEPlayOneShot("greenhouse/Audio/rustle")
    end
end

return detail
