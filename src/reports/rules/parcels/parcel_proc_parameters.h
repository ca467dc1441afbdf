#pragma once

// The 45 parcel selection inputs, in their order, as a parameter list: all
// of JX_RPT_PARCEL_EXEC's, and the first of every parcel procedure's.
inline constexpr const char* ParcelProcParameters =
    ":GetNames_In, :BeginParcelNbr_In, :EndParcelNbr_In, :BeginOwnerName_In, :EndOwnerName_In, "
    ":BeginPropStreetNbr_In, :BeginPropDirection_In, :BeginPropStreetName_In, :EndPropStreetNbr_In, "
    ":EndPropDirection_In, :EndPropStreetName_In, :SplitDate_Lower, :SplitDate_Upper, :ParcelNbrList_In, "
    ":Filter_TaxUnit_List, :Filter_Village_List, :Filter_DistrictsList, :Filter_Districts_AnyYN, "
    ":Filter_Districts_AllYN, :Filter_LastEditDate_Lower_in, :Filter_LastEditDate_Upper_In, "
    ":Filter_LastEditDateType_In, :Filter_Username1, :Filter_Username2, :Filter_TaxYear, :Filter_GetMbor, "
    ":Filter_School_List, :Filter_PropType_List, :Filter_ClassesList, :Filter_RollTypes, :Filter_HomesteadStatus, "
    ":Filter_TaxExemptionID_List, :Filter_Taxable_Lower, :Filter_Taxable_Upper, :Filter_Assessed_Lower, "
    ":Filter_Assessed_Upper, :Filter_TransferDate_Lower, :Filter_TransferDate_Upper, :Filter_DescribedAcres_Lower, "
    ":Filter_DescribedAcres_Upper, :TableXlates, :Filter_SwampCode, :Filter_PriorYearOnly, :NameRange_CatCode, "
    ":NameTypeToGet_in";
