#pragma once

#include <string>

// A template over the framework run's rows ("ppDBReport") whose title band
// prints the "Filters" rows, one label and value a line, and whose detail
// prints ParcelNbr. A data-module word, when given, binds it to its report
// class.
inline std::string FiltersHeaderTemplate(const std::string& caption, const std::string& dataModuleWord = "") {
  std::string text = "object FilterReport: Report\n  ArchiveFileName = '" + caption +
                     "'\n  Tag = 0\n  DataPipeline = ppDBReport\n  PaperName = 'Letter'\n"
                     "  Margins = [0.5, 0.5, 0.5, 0.5]\n";
  if (!dataModuleWord.empty())
    text += "  object Binding: Label\n    UserName = 'RTMDMNAME'\n    Caption = '" + dataModuleWord + "'\n  end\n";
  return text + R"(  object Head: TitleBand
    Height = 0.2
    Stretch = True
    object Criteria: SubReport
      DataPipeline = ppFilters
      Bounds = [0, 0, 7.5, 0.2]
      Stretch = True
      object CriteriaRow: DetailBand
        Height = 0.2
        object FieldNames: Field
          Bounds = [0, 0, 2, 0.2]
          DataField = 'FieldNames'
        end
        object FieldValues: Field
          Bounds = [2, 0, 5, 0.2]
          DataField = 'FieldValues'
        end
      end
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object ParcelNbr: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'ParcelNbr'
    end
  end
end
)";
}
